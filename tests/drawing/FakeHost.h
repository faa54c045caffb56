// Scripted host objects for the drawing pass: each object answers members from a table, may
// fail a member with an HRESULT, and records what was put or called on it. A small import
// context around them traces markers and sends records to a collecting companion window.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "addin/host/Dispatch.h"
#include "addin/log/LogFile.h"
#include "drawing/ShapeImport.h"
#include "drawing/ShapeRecord.h"
#include "import/ImportContext.h"
#include "import/Protocol.h"
#include "import/ShapePass.h"
#include "import/SignalDialog.h"
#include "platform/sim/SimPlatform.h"

namespace vellicor::testing {

class FakeObject;
using FakePtr = std::shared_ptr<FakeObject>;

// Invoke checks, in this order, the members set to fail, property puts, handlers and stored
// values, so a test scripts an object by filling these maps and afterwards reads puts and calls to
// see what the pass did with it.
class FakeObject final : public Dispatch {
 public:
  using Handler = std::function<Variant(std::span<const Variant>)>;

  // Gets and method calls are handled alike: both are appended to calls, and a handler for a
  // member wins over a stored value for it, so On overrides what Set or an earlier put left.
  Variant Invoke(host::Member member, DispKind kind, std::span<const Variant> args) override {
    // The failure is thrown before anything is recorded, so a failed put never reaches puts or
    // props and a failed get never shows in calls.
    if (auto f = fails.find(member); f != fails.end()) throw ComError(f->second);
    if (kind == DispKind::PropertyPut) {
      // puts keeps every put in order, repeats included, while props keeps only the last one, so a
      // value the pass puts reads back on its next get; a put without an argument stores an empty
      // Variant.
      puts.emplace_back(member, args.empty() ? Variant() : args[0]);
      props[member] = args.empty() ? Variant() : args[0];
      return {};
    }
    calls.push_back(member);
    if (auto h = handlers.find(member); h != handlers.end()) return h->second(args);
    if (auto p = props.find(member); p != props.end()) return p->second;
    throw ComError(hr::DispMemberNotFound);
  }
  // Query never hands out another interface, so the pass can reach a scripted object only through
  // Invoke.
  HRESULT Query(HostInterface, std::shared_ptr<Dispatch>& out) override {
    out = nullptr;
    return hr::NoInterface;
  }
  std::optional<std::u16string> TypeName() override { return typeName; }

  FakeObject& Set(host::Member m, Variant v) {
    props[m] = std::move(v);
    return *this;
  }
  FakeObject& Set(host::Member m, std::int32_t v) { return Set(m, Variant::Int(v)); }
  FakeObject& Set(host::Member m, double v) { return Set(m, Variant::Double(v)); }
  FakeObject& Set(host::Member m, const char16_t* v) { return Set(m, Variant::String(v)); }
  FakeObject& Set(host::Member m, FakePtr o) { return Set(m, Variant::Object(std::move(o))); }
  // Entries in fails are never removed, so the member fails on every later get, put or call.
  FakeObject& Fail(host::Member m, HRESULT hr) {
    fails[m] = hr;
    return *this;
  }
  FakeObject& On(host::Member m, Handler h) {
    handlers[m] = std::move(h);
    return *this;
  }
  // Puts are not in calls, so this counts only gets and method calls of the member.
  std::size_t CallCount(host::Member m) const {
    std::size_t n = 0;
    for (auto c : calls) n += c == m;
    return n;
  }

  std::map<host::Member, Variant> props;
  std::map<host::Member, HRESULT> fails;
  std::map<host::Member, Handler> handlers;
  std::vector<std::pair<host::Member, Variant>> puts;
  std::vector<host::Member> calls;
  std::optional<std::u16string> typeName;
};

inline FakePtr Fake() { return std::make_shared<FakeObject>(); }

// A collection answering Count and Item(i) (1-based).
inline FakePtr Collection(std::vector<FakePtr> items) {
  // Count is fixed from the vector at creation; the handler keeps its own copy of the vector, so
  // Item(1) answers items[0] and Item(0) or Item(Count + 1) throws DispBadIndex.
  auto c = Fake();
  c->Set(host::Member::Count, static_cast<std::int32_t>(items.size()));
  c->On(host::Member::Item, [items](std::span<const Variant> args) {
    if (args.empty()) throw ComError(hr::DispBadParamCount);
    std::int32_t i = args[0].ToInt32();
    if (i < 1 || i > static_cast<std::int32_t>(items.size())) throw ComError(hr::DispBadIndex);
    return Variant::Object(items[i - 1]);
  });
  return c;
}

// The parts of a shape the pass reads, with plain values.
struct ShapeParts {
  // Tests use visible -1 for a shown object and 0 for a hidden one; left 10 and top 20 are what
  // the classification test expects back.
  std::int32_t type = 1, autoType = 1, connector = 0;
  double left = 10, top = 20, width = 100, height = 50, rotation = 0;
  std::int32_t visible = -1;
};

// These values come back in records: tests expect lineWeight 1.5, beginArrowStyle 2 and
// endArrowLength 3; the color sits on a nested ForeColor object.
inline FakePtr LineFormat() {
  using M = host::Member;
  auto color = Fake();
  color->Set(M::RGB, 0x0000FF);
  auto line = Fake();
  line->Set(M::Weight, 1.5).Set(M::Transparency, 0.25).Set(M::DashStyle, 4).Set(M::Visible, -1).Set(M::ForeColor, color);
  line->Set(M::BeginArrowheadStyle, 2).Set(M::BeginArrowheadWidth, 3).Set(M::BeginArrowheadLength, 1);
  line->Set(M::EndArrowheadStyle, 5).Set(M::EndArrowheadWidth, 1).Set(M::EndArrowheadLength, 3);
  return line;
}

inline FakePtr FillFormat() {
  using M = host::Member;
  auto color = Fake();
  color->Set(M::RGB, 0x00FF00);
  auto fill = Fake();
  fill->Set(M::Transparency, 0.5).Set(M::Visible, 0).Set(M::ForeColor, color);
  return fill;
}

inline FakePtr MakeShape(const ShapeParts& s) {
  using M = host::Member;
  auto shape = Fake();
  shape->Set(M::Type, s.type).Set(M::AutoShapeType, s.autoType).Set(M::Connector, s.connector);
  shape->Set(M::Left, s.left).Set(M::Top, s.top).Set(M::Width, s.width).Set(M::Height, s.height);
  shape->Set(M::Rotation, s.rotation).Set(M::Visible, s.visible);
  shape->Set(M::HorizontalFlip, -1).Set(M::VerticalFlip, 0);
  shape->Set(M::Line, LineFormat()).Set(M::Fill, FillFormat());
  // An empty collection answers Count 0, so no adjustment is read unless a test replaces it.
  shape->Set(M::Adjustments, Collection({}));
  // A null frame object: a shape has text only when a test sets TextFrame itself.
  shape->Set(M::TextFrame, Variant::Object(nullptr));
  return shape;
}

// Excel's text frame: Characters() gives the whole text, Characters(1, 1) the first character
// with its font.
inline FakePtr TextFrame(std::u16string text, std::u16string fontName = u"Arial") {
  using M = host::Member;
  auto font = Fake();
  font->Set(M::Bold, Variant::Bool(true)).Set(M::Italic, Variant::Bool(false)).Set(M::Underline, 2);
  font->Set(M::Size, 14.0).Set(M::Color, 255.0).Set(M::Name, Variant::String(fontName));
  auto first = Fake();
  first->Set(M::Font, font);
  auto all = Fake();
  all->Set(M::Text, Variant::String(text));
  auto frame = Fake();
  // Only a call with exactly two arguments, the first missing, gets the whole-text object; any
  // other call, with none or with (1, 1), gets the first-character object that holds the font.
  frame->On(M::Characters, [all, first](std::span<const Variant> args) {
    return Variant::Object(args.size() == 2 && args[0].IsMissing() ? all : first);
  });
  // The pass sends these on: the text tests expect -4108 and -4107 as horzAlign and vertAlign and
  // Orientation 5 as controlValue.
  frame->Set(M::HorizontalAlignment, -4108).Set(M::VerticalAlignment, -4107).Set(M::Orientation, 5);
  return frame;
}

// The drawing pass's view of the add-in: markers, debugger lines, the host application and a
// hidden window whose records a companion window collects.
class FakeContext final : public ImportContext {
 public:
  FakeContext() : signal_(this) {}
  // Each step becomes the marker StepMarker answers and is appended to markers, which tests
  // compare as whole sequences.
  void Trace(std::u16string_view, std::int32_t step) override {
    marker = step;
    markers.push_back(step);
  }
  void Log(std::u16string_view, std::int32_t) override {}
  std::int32_t StepMarker() const override { return marker; }
  std::int32_t ExcelVersion() const override { return version; }
  std::int32_t SupportWMF() const override { return supportWMF; }
  void DebugOutput(std::u16string_view text) override { debug.emplace_back(text); }
  const DispatchPtr& Application() const override { return application; }
  CSignalDialog* SignalDialog() const override { return const_cast<CSignalDialog*>(&signal_); }
  CLogFile& LogFile() override { return log_; }
  std::int32_t ImportWorksheet(std::int32_t) override { return 0; }
  void ImportShapes(ShapeImport& pass, double l, double t, double w, double h, std::int32_t sel) override {
    vellicor::ImportShapes(pass, l, t, w, h, sel);
  }
  // Creates the hidden window after the companion's, so that the window finds it.
  void ConnectCompanion() { signal_.Create(); }

  // Defaults that tests change: version 11 leaves the zoom untouched, supportWMF 0 turns off
  // metafile pictures for unmatched objects.
  std::int32_t marker = 0, version = 16, supportWMF = 1;
  std::vector<std::int32_t> markers;
  std::vector<std::u16string> debug;
  DispatchPtr application;

 private:
  CLogFile log_;
  CSignalDialog signal_;
};

// A companion window that keeps every drawing-object record it receives.
class RecordCollector {
 public:
  // Every CopyData message answers 1 and has its size kept in sizes, but only one of exactly
  // sizeof(ShapeRecord) bytes is copied into records; other messages answer 0.
  RecordCollector() {
    window_ = platform::Current().windows->CreateTitledWindow(kCompanionWindowTitle, [this](const platform::WindowMessage& m) -> std::intptr_t {
      if (m.message != platform::wm::CopyData) return 0;
      sizes.push_back(m.data.size());
      if (m.data.size() == sizeof(ShapeRecord)) {
        records.emplace_back();
        std::memcpy(&records.back(), m.data.data(), sizeof(ShapeRecord));
      }
      return 1;
    });
  }
  ~RecordCollector() { platform::Current().windows->DestroyWindow(window_); }
  std::vector<ShapeRecord> records;
  std::vector<std::size_t> sizes;

 private:
  platform::WindowHandle window_;
};

// Reads up to the first NUL or capacity characters, whichever comes first, so a full field without
// terminator still gives capacity characters; for {a, b, 0, x} with capacity 4 the result is "ab".
inline std::u16string Field(const char16_t* field, std::size_t capacity) {
  std::size_t n = 0;
  while (n < capacity && field[n]) ++n;
  return std::u16string(field, n);
}
// N is deduced from the array, so the whole fixed field is the capacity.
template <std::size_t N>
std::u16string Field(const char16_t (&field)[N]) {
  return Field(field, N);
}

}  // namespace vellicor::testing
