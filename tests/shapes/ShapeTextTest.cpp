// A shape's text through Excel's TextFrame (plain text, character fonts) and Office's TextFrame2
// (paragraphs, their fonts, levels and bullets).
#include "shapes/ShapeFixture.h"

namespace vellicor::testing {
namespace {

// Shape(1) is a text box holding the paragraphs built here, and Shape(2) is a picture without
// text.
class ShapeTextTest : public ShapeTest {
 protected:
  // A text box of three paragraphs: a bold heading with a line break in it, a bulleted item at
  // level 2 (partly underlined), and a numbered item "1." in Arial.
  ShapeTextTest() {
    model::ShapeText text;
    text.horizontalAlignment = -4108;
    text.verticalAlignment = -4107;
    text.orientation = 2;
    // The line break sits inside one run; TextFrame shows it as \n and TextFrame2 as \v.
    model::ShapeParagraph heading = Para(u"Head\nline", true);
    heading.runs[0].fontName = u"Cambria";
    heading.runs[0].size = 14;
    heading.runs[0].color = 0x123456;
    // Only "item " has underline 2; the run "two" keeps the ShapeRun default, so TextFrame2
    // reports this paragraph's underline as mixed.
    model::ShapeParagraph bullet = Para(u"item ", false, 2);
    model::ShapeRun plain;
    plain.text = u"two";
    bullet.runs.push_back(plain);
    bullet.indentLevel = 2;
    bullet.bulletType = 1;
    bullet.bulletCharacter = 0x2022;
    bullet.bulletFont = u"Symbol";
    model::ShapeParagraph number = Para(u"first");
    number.runs[0].fontName = u"Arial";
    // This paragraph has no bullet font, so its bullet takes the run's Arial.
    number.bulletType = 2;
    number.numberStyle = 3;
    number.number = 1;
    text.paragraphs = {heading, bullet, number};

    model::DrawingObject box;
    box.shapeType = model::shape_type::kTextBox;
    box.width = box.height = 50;
    box.text = text;
    Add(box);
    model::DrawingObject picture;
    picture.shapeType = model::shape_type::kPicture;
    picture.autoShapeType = model::kAutoShapeMixed;
    Add(picture);
  }

  DispatchPtr Frame() { return Shape(1)->GetObject(Member::TextFrame); }
  DispatchPtr Range() { return Shape(1)->GetObject(Member::TextFrame2)->GetObject(Member::TextRange); }
  // Paragraphs(start, length) with length 1 gives the i-th paragraph alone; (-1, -1) gives all
  // paragraphs.
  DispatchPtr Paragraph(std::int32_t i) { return Range()->GetObject(Member::Paragraphs, {Variant::Int(i), Variant::Int(1)}); }
};

// TextFrame joins paragraphs with \n, and Characters(start, length) is 1-based: in "Head\nline…"
// characters 6 to 9 are "line".
TEST_F(ShapeTextTest, TextFrameJoinsParagraphsWithALineFeed) {
  DispatchPtr all = Frame()->GetObject(Member::Characters, {Variant::Missing(), Variant::Missing()});
  EXPECT_EQ(all->Get(Member::Text).ToString(), u"Head\nline\nitem two\nfirst");
  EXPECT_EQ(Frame()->GetObject(Member::Characters, {Variant::Int(6), Variant::Int(4)})->Get(Member::Text).ToString(), u"line");
  EXPECT_EQ(Frame()->Get(Member::HorizontalAlignment).ToInt32(), -4108);
  EXPECT_EQ(Frame()->Get(Member::VerticalAlignment).ToInt32(), -4107);
  EXPECT_EQ(Frame()->Get(Member::Orientation).ToInt32(), 2);
}

TEST_F(ShapeTextTest, CharacterFontIsTheRunsAndNullWhereTheyDiffer) {
  // Characters(1, 1) covers only the "H" of the bold Cambria run.
  DispatchPtr first = Frame()->GetObject(Member::Characters, {Variant::Int(1), Variant::Int(1)})->GetObject(Member::Font);
  // TextFrame's Bold is VT_BOOL, while TextFrame2's Bold below is an integer.
  EXPECT_EQ(first->Get(Member::Bold).Type(), VT_BOOL);
  EXPECT_TRUE(first->Get(Member::Bold).ToBool());
  EXPECT_FALSE(first->Get(Member::Italic).ToBool());
  EXPECT_EQ(first->Get(Member::Underline).ToInt32(), -4142);
  EXPECT_EQ(first->Get(Member::Size).ToDouble(), 14);
  EXPECT_EQ(first->Get(Member::Color).ToDouble(), 0x123456);
  EXPECT_EQ(first->Get(Member::Name).ToString(), u"Cambria");
  // Characters without arguments covers the whole text, where bold and font name differ between
  // runs, so both read as Null.
  DispatchPtr all = Frame()->GetObject(Member::Characters)->GetObject(Member::Font);
  EXPECT_TRUE(all->Get(Member::Bold).IsNull());
  EXPECT_TRUE(all->Get(Member::Name).IsNull());
}

TEST_F(ShapeTextTest, TextFrame2ParagraphsEndInTheirMarkWithFontsLevelsAndBullets) {
  DispatchPtr all = Range()->GetObject(Member::Paragraphs, {Variant::Int(-1), Variant::Int(-1)});
  ASSERT_EQ(all->Get(Member::Count).ToInt32(), 3);
  // TextFrame2 ends each paragraph but the last with \r and keeps the in-paragraph break as \v.
  EXPECT_EQ(Range()->Get(Member::Text).ToString(), u"Head\vline\ritem two\rfirst");

  struct Expected {
    std::u16string text;
    std::int32_t bold, underline, level, bulletType;
  } expected[] = {
      {u"Head\vline\r", -1, 0, 1, 0},
      {u"item two\r", 0, -2, 2, 1},  // underline on "item " only: mixed
      {u"first", 0, 0, 1, 2},
  };
  // Paragraph indexes are 1-based.
  for (std::int32_t i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    const Expected& e = expected[i - 1];
    DispatchPtr p = Paragraph(i);
    EXPECT_EQ(p->Get(Member::Text).ToString(), e.text);
    // Bold reads -1 for true, 0 for false and -2 where runs differ.
    EXPECT_EQ(p->GetObject(Member::Font)->Get(Member::Bold).ToInt32(), e.bold);
    EXPECT_EQ(p->GetObject(Member::Font)->Get(Member::UnderlineStyle).ToInt32(), e.underline);
    DispatchPtr format = p->GetObject(Member::ParagraphFormat);
    EXPECT_EQ(format->Get(Member::IndentLevel).ToInt32(), e.level);
    EXPECT_EQ(format->GetObject(Member::Bullet)->Get(Member::Type).ToInt32(), e.bulletType);
  }
  DispatchPtr bullet = Paragraph(2)->GetObject(Member::ParagraphFormat)->GetObject(Member::Bullet);
  EXPECT_EQ(bullet->Get(Member::Character).ToInt32(), 0x2022);
  EXPECT_EQ(bullet->GetObject(Member::Font)->Get(Member::Name).ToString(), u"Symbol");
  DispatchPtr number = Paragraph(3)->GetObject(Member::ParagraphFormat)->GetObject(Member::Bullet);
  EXPECT_EQ(number->Get(Member::Style).ToInt32(), 3);
  EXPECT_EQ(number->Get(Member::Number).ToInt32(), 1);
  // Without a face of its own the bullet takes the paragraph's.
  EXPECT_EQ(number->GetObject(Member::Font)->Get(Member::Name).ToString(), u"Arial");
  // All paragraphs together: bold differs.
  EXPECT_EQ(all->GetObject(Member::Font)->Get(Member::Bold).ToInt32(), -2);
  // Index 4 is past the three paragraphs.
  EXPECT_THROW(Range()->Get(Member::Paragraphs, {Variant::Int(4), Variant::Int(1)}), ComError);
}

TEST_F(ShapeTextTest, APictureHasNoTextFrame) {
  EXPECT_THROW(Shape(2)->Get(Member::TextFrame), ComError);
  EXPECT_THROW(Shape(2)->Get(Member::TextFrame2), ComError);
}

TEST_F(ShapeTextTest, AShapeWithoutTextGivesAnEmptyText) {
  model::DrawingObject oval;
  // A shape with no text set, added as Shape(3).
  oval.autoShapeType = 9;
  oval.width = oval.height = 10;
  Add(oval);
  EXPECT_EQ(Shape(3)->GetObject(Member::TextFrame)->GetObject(Member::Characters)->Get(Member::Text).ToString(), u"");
  DispatchPtr range = Shape(3)->GetObject(Member::TextFrame2)->GetObject(Member::TextRange);
  EXPECT_EQ(range->Get(Member::Text).ToString(), u"");
  // A shape without text has zero paragraphs, not one empty paragraph.
  EXPECT_EQ(range->GetObject(Member::Paragraphs, {Variant::Int(-1), Variant::Int(-1)})->Get(Member::Count).ToInt32(), 0);
}

}  // namespace
}  // namespace vellicor::testing
