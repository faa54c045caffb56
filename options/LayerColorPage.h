// CLayerColorPage, the "Layer && Color" page: the layers the companion puts borders, text,
// shapes, pictures and fills on, and how borders and text are coloured. The layer lists and the
// colour list come from the drawing-data text that the companion publishes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "options/ColourPicker.h"
#include "options/OptionsPage.h"

namespace vellicor::options {

class CLayerColorPage : public COptionsPage {
 public:
  explicit CLayerColorPage(COptionsSheet& sheet);

  // The table kind changed: `block` for an anonymous block, clear for an AutoCAD table, which
  // relabels the colour choices and locks the layer boxes.
  void UpdateTableKind(bool block);
  // Enables the border pickers only for "By Border Lineweight"; marks the page modified.
  void OnBorderColour();
  // Enables the text pickers only for "By Font Style"; marks the page modified.
  void OnTextColour();

  void Serialize(OptionWriter& out) override;
  void Deserialize(OptionReader& in, std::int32_t version) override;
  void RefreshAfterLoad() override;

  // Page fields: the layer texts as typed, the two colour rules, the colour positions (0-based
  // in the pickers' list, -1 for none).
  std::u16string m_strBorderLayer, m_strTextLayer, m_strShapeLayer, m_strImageLayer, m_strFillLayer;
  std::int32_t m_nLineClrOpt = 1;
  std::int32_t m_nTextClrOpt = 1;
  std::int32_t m_nThinColor = 0, m_nThickColor = 0, m_nRegularColor = 0, m_nBoldColor = 0;
  std::int32_t m_nFillColorByLayer = 0;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(platform::DataExchange& dx) override;
  bool OnCommand(std::int32_t id, std::uint16_t code) override;
  void OnOK() override;

 private:
  void ReadDrawingData();
  CColourPickerCB m_thin, m_thick, m_regular, m_bold;
};

// The characters a layer name may not hold, in the order they are looked for.
inline constexpr std::u16string_view kInvalidLayerCharacters = u"<>/\":?*|,=`";

// The first layer name (in the order given) holding an invalid character, looked for character
// by character; -1 when all are valid.
std::int32_t FindInvalidLayerName(std::span<const std::u16string> names);

}  // namespace vellicor::options
