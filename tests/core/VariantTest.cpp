#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "addin/host/Dispatch.h"
#include "base/com/Variant.h"

namespace vellicor {
namespace {

class NoMembers : public Dispatch {
 public:
  Variant Invoke(host::Member, DispKind, std::span<const Variant>) override { return {}; }
  HRESULT Query(HostInterface, std::shared_ptr<Dispatch>& out) override { out = nullptr; return hr::NoInterface; }
};

// Assigning over a value of another type must leave nothing of the old one behind: equality
// compares every field.
TEST(VariantCopies, AssignmentOverAnotherTypeLeavesNoStaleStringOrObject) {
  auto object = std::make_shared<NoMembers>();
  Variant v = Variant::String(u"a text longer than the inline buffer");
  v = Variant::Int(7);
  EXPECT_EQ(v, Variant::Int(7));
  v = Variant::Object(object);
  const Variant copy = v;
  v = Variant::Double(2.5);
  EXPECT_EQ(v, Variant::Double(2.5));
  EXPECT_EQ(copy.ToObject(), object);
  EXPECT_EQ(object.use_count(), 2);  // `copy` alone holds it besides this test

  Variant s = Variant::String(u"kept");
  Variant t;
  t = s;
  EXPECT_EQ(t.ToString(), u"kept");
  EXPECT_EQ(s.ToString(), u"kept");
  t = t;  // self-assignment keeps the value
  EXPECT_EQ(t.ToString(), u"kept");
}

// A temporary gives up its string or object; a named value keeps its own.
TEST(VariantCopies, OnlyTemporariesGiveUpTheirContents) {
  auto object = std::make_shared<NoMembers>();
  Variant named = Variant::Object(object);
  EXPECT_EQ(named.ToObject(), object);
  EXPECT_EQ(named.ToObject(), object);
  EXPECT_EQ(Variant::Object(object).ToObject(), object);
  EXPECT_EQ(object.use_count(), 2);
  EXPECT_EQ(Variant::Empty().ToObject(), nullptr);
  EXPECT_THROW(Variant::Int(1).ToObject(), ComError);
  EXPECT_EQ(Variant::Double(1.5).ToString(), u"1.5");
  Variant text = Variant::String(u"stays");
  EXPECT_EQ(text.ToString(), u"stays");
  EXPECT_EQ(text.ToString(), u"stays");
  Variant moved = std::move(text);
  EXPECT_EQ(moved.ToString(), u"stays");
}

}  // namespace
}  // namespace vellicor
