// The stand-in host's drawing objects: the Shapes collection of a worksheet (and a group's
// GroupItems), each Shape, and the Office formats it hands out (line, fill, colour, adjustments,
// connector), over the sheet model's drawing objects. Lengths are points, angles degrees; the
// host gives both as single-precision numbers.
//
// A Fault names these objects by their type: "Shapes", "GroupShapes", "Shape", "Adjustments",
// "ConnectorFormat", "LineFormat", "FillFormat", "ColorFormat", "Chart"; the text objects
// "TextFrame", "Characters", "Font", "TextFrame2", "TextRange2", "Font2", "ParagraphFormat2",
// "BulletFormat2"; the controls "ControlFormat", "OLEFormat", "OLEObject", "ActiveXControl".
#pragma once

#include <vector>

#include "spreadsheet/host/Objects.h"
#include "spreadsheet/model/Drawing.h"

namespace vellicor::standin {

// Worksheet.Shapes or Shape.GroupItems: Count, and Item(index) by 1-based number or by name.
class ShapesObject final : public HostObject {
 public:
  ShapesObject(AppPtr app, std::u16string_view kind, std::vector<model::DrawingObject>* shapes)
      : HostObject(std::move(app), kind), shapes_(shapes) {}
 protected:
  Variant Do(host::Member member, DispKind kind, std::span<const Variant> args) override;
 private:
  std::vector<model::DrawingObject>* shapes_;
};

class ShapeObject final : public HostObject {
 public:
  ShapeObject(AppPtr app, model::DrawingObject* shape) : HostObject(std::move(app), u"Shape"), shape_(shape) {}
 protected:
  Variant Do(host::Member member, DispKind kind, std::span<const Variant> args) override;
 private:
  Variant Copy();
  model::DrawingObject* shape_;
};

class AdjustmentsObject final : public HostObject {
 public:
  AdjustmentsObject(AppPtr app, const model::DrawingObject* shape) : HostObject(std::move(app), u"Adjustments"), shape_(shape) {}
 protected:
  Variant Do(host::Member member, DispKind kind, std::span<const Variant> args) override;
 private:
  const model::DrawingObject* shape_;
};

class ConnectorFormatObject final : public HostObject {
 public:
  ConnectorFormatObject(AppPtr app, const model::DrawingObject* shape)
      : HostObject(std::move(app), u"ConnectorFormat"), shape_(shape) {}
 protected:
  Variant Do(host::Member member, DispKind kind, std::span<const Variant> args) override;
 private:
  const model::DrawingObject* shape_;
};

class LineFormatObject final : public HostObject {
 public:
  LineFormatObject(AppPtr app, const model::ShapeLine* line) : HostObject(std::move(app), u"LineFormat"), line_(line) {}
 protected:
  Variant Do(host::Member member, DispKind kind, std::span<const Variant> args) override;
 private:
  const model::ShapeLine* line_;
};

class FillFormatObject final : public HostObject {
 public:
  FillFormatObject(AppPtr app, const model::ShapeFill* fill) : HostObject(std::move(app), u"FillFormat"), fill_(fill) {}
 protected:
  Variant Do(host::Member member, DispKind kind, std::span<const Variant> args) override;
 private:
  const model::ShapeFill* fill_;
};

// ForeColor of a line or fill: RGB, 0x00BBGGRR.
class ColorFormatObject final : public HostObject {
 public:
  ColorFormatObject(AppPtr app, std::uint32_t rgb) : HostObject(std::move(app), u"ColorFormat"), rgb_(rgb) {}
 protected:
  Variant Do(host::Member member, DispKind kind, std::span<const Variant> args) override;
 private:
  std::uint32_t rgb_;
};

// Shape.Chart: Export(FileName, FilterName, Interactive) writes a PNG picture of the chart at the
// shape's size (one pixel per point at 96 dpi) and answers true.
class ChartObject final : public HostObject {
 public:
  ChartObject(AppPtr app, const model::DrawingObject* shape) : HostObject(std::move(app), u"Chart"), shape_(shape) {}
 protected:
  Variant Do(host::Member member, DispKind kind, std::span<const Variant> args) override;
 private:
  const model::DrawingObject* shape_;
};

// The PNG picture of a chart object at its size.
std::vector<std::uint8_t> ChartPng(const model::DrawingObject& shape);

// Office's three-state true and false.
inline Variant TriState(bool on) { return Variant::Int(on ? -1 : 0); }
// A single-precision value, as the host gives lengths, angles and adjustments.
inline Variant Single(double v) { return Variant::OfType(VT_R4, static_cast<double>(static_cast<float>(v))); }

}  // namespace vellicor::standin
