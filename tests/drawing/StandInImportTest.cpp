// The drawing pass end to end: the add-in imports a sheet of the stand-in host, and the
// reference companion decodes what arrives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Fixtures.h"
#include "tools/companion/ReferenceCompanion.h"

namespace vellicor::testing {
namespace {

// Builds a paragraph with a single run. The bullet character and font are set on every paragraph;
// "Point" below passes bullet 1, and its expected output opens with an Arial group.
model::ShapeParagraph Para(std::u16string text, std::int32_t bullet = 0) {
  model::ShapeParagraph p;
  model::ShapeRun run;
  run.text = std::move(text);
  p.runs.push_back(run);
  p.bulletType = bullet;
  p.bulletCharacter = u'\u2022';
  p.bulletFont = u"Arial";
  return p;
}

class StandInImport : public ImportTest {
 protected:
  // Open must succeed before Connect and Import. Each line the companion emits is collected, and
  // the picture paths are copied once Import returns 0.
  void Run() {
    companion::ReferenceCompanion companion([this](const std::string& line) { lines_.push_back(line); });
    ASSERT_TRUE(companion.Open());
    Connect(false);
    ASSERT_EQ(Import(0), 0);
    pictures_ = companion.picturePaths;
  }
  // Keeps only ShapeRecord lines, in the order they arrive, which the tests index to match the
  // drawings.
  std::vector<std::string> ShapeLines() const {
    std::vector<std::string> out;
    for (const auto& l : lines_)
      if (l.find(R"("record":"ShapeRecord")") != std::string::npos) out.push_back(l);
    return out;
  }
  std::vector<std::string> lines_;
  std::vector<std::u16string> pictures_;
};

TEST_F(StandInImport, RectangleTextBoxAndPictureReachTheCompanion) {
  SetNumber(1, 1, 1);
  SetNumber(3, 2, 2);
  // The zoom log checked below shows the zoom set to 100 during the import and restored to 80
  // afterwards.
  host_->windowZoom = 80;

  model::DrawingObject rect;
  rect.left = 20;
  rect.top = 30;
  rect.width = 60;
  rect.height = 40;
  rect.rotation = 30;
  model::ShapeText text;
  text.paragraphs = {Para(u"First line"), Para(u"Point", 1), Para(u"Last")};
  rect.text = text;
  Sheet().drawings.push_back(rect);

  model::DrawingObject picture;
  picture.shapeType = model::shape_type::kPicture;
  picture.autoShapeType = model::kAutoShapeMixed;
  picture.left = 100;
  picture.width = 16;
  picture.height = 16;
  picture.picture = model::Picture{{0x89, 'P', 'N', 'G'}, u"PNG"};
  Sheet().drawings.push_back(picture);

  Run();
  std::vector<std::string> shapes = ShapeLines();
  ASSERT_EQ(shapes.size(), 2u);
  // After the cells, before the closing status.
  EXPECT_NE(lines_.back().find("MSG_IMPORT_STATUS"), std::string::npos);
  EXPECT_NE(lines_[lines_.size() - 3].find(R"("rotation":-30,)"), std::string::npos) << lines_[lines_.size() - 3];

  EXPECT_NE(shapes[0].find(R"("left":20,"top":30,"width":60,"height":40,)"), std::string::npos) << shapes[0];
  // A default DrawingObject arrives with shapeType 1 and autoShapeType 1.
  EXPECT_NE(shapes[0].find(R"("shapeType":1,"autoShapeType":1,)"), std::string::npos) << shapes[0];
  // The first paragraph uses Calibri. The bulleted second paragraph starts with the \pxi indent
  // format and an Arial bullet group.
  EXPECT_NE(shapes[0].find(R"("text":"{\\fCalibri|b0|i0|c1|p0;First line}\\P\\pxi-3,l3,t3;{\\fArial|b0|i0|c1|p0;)"),
            std::string::npos)
      << shapes[0];

  // The companion must receive this path, and the file written there must hold exactly the
  // picture's bytes.
  const std::u16string expectedPath = u"/home/user/Documents/Vellicor Pictures/Plan_Sheet1_pic2.png";
  EXPECT_EQ(pictures_, (std::vector<std::u16string>{expectedPath}));
  EXPECT_EQ(sim_.files.contents[expectedPath], (std::vector<unsigned char>{0x89, 'P', 'N', 'G'}));
  EXPECT_EQ(host_->windowZoomLog, (std::vector<double>{100, 80}));
  EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(StandInImport, NothingIsReadWithoutTheAutoShapeBit) {
  SetNumber(1, 1, 1);
  model::DrawingObject rect;
  rect.width = 10;
  rect.height = 10;
  Sheet().drawings.push_back(rect);
  // 127 with bit 16 cleared means no shape line is sent and the zoom is never changed.
  SetOption(u"ImportObj", 127 & ~16);
  Run();
  EXPECT_TRUE(ShapeLines().empty());
  EXPECT_TRUE(host_->windowZoomLog.empty());
}

TEST_F(StandInImport, ControlsAndGroupMembers) {
  SetText(1, 1, u"Red");
  SetText(2, 1, u"Green");
  SetText(3, 1, u"Blue");
  // With 256 added to 127, three shape lines are expected: the drop-down, then the two group
  // members rather than the group itself.
  SetOption(u"ImportObj", 127 | 256);

  model::DrawingObject dropDown;
  dropDown.shapeType = model::shape_type::kFormControl;
  dropDown.autoShapeType = model::kAutoShapeMixed;
  dropDown.left = 10;
  dropDown.width = 80;
  dropDown.height = 15;
  // listIndex 2 into A1:A3 selects Green, which arrives as the control's text.
  dropDown.control = model::FormControl{.kind = 2, .listIndex = 2, .listFillRange = u"$A$1:$A$3"};
  Sheet().drawings.push_back(dropDown);

  model::DrawingObject group;
  group.shapeType = model::shape_type::kGroup;
  group.autoShapeType = model::kAutoShapeMixed;
  group.left = 100;
  group.width = 100;
  group.height = 50;
  model::DrawingObject rect;
  rect.left = 100;
  rect.width = 40;
  rect.height = 50;
  model::DrawingObject oval = rect;
  oval.autoShapeType = 9;
  oval.left = 160;
  group.members = {rect, oval};
  Sheet().drawings.push_back(group);

  Run();
  std::vector<std::string> shapes = ShapeLines();
  ASSERT_EQ(shapes.size(), 3u);
  EXPECT_NE(shapes[0].find(R"("controlType":2,)"), std::string::npos) << shapes[0];
  EXPECT_NE(shapes[0].find(R"("text":"Green")"), std::string::npos) << shapes[0];
  EXPECT_NE(shapes[1].find(R"("autoShapeType":1,)"), std::string::npos) << shapes[1];
  EXPECT_NE(shapes[2].find(R"("left":160,)"), std::string::npos) << shapes[2];
  EXPECT_NE(shapes[2].find(R"("autoShapeType":9,)"), std::string::npos) << shapes[2];
  EXPECT_TRUE(MessageTexts().empty());
}

}  // namespace
}  // namespace vellicor::testing
