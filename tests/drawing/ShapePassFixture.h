// A sheet of scripted drawing objects, the drawing pass run over it, and what the companion got.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "options/OptionValues.h"
#include "options/SettingsStore.h"
#include "tests/drawing/FakeHost.h"

namespace vellicor::testing {

constexpr std::int32_t kAllObjects = options::kImportAutoShape | options::kImportPicture | options::kImportChart |
                                     options::kImportFormControl;

class ShapePassTest : public ::testing::Test {
 protected:
  ShapePassTest() {
    CRegistry::SetRootKey(platform::reg::CurrentUser, options::kMakerFolder);
    sim_.shell.documents = u"/docs";
    ctx_.ConnectCompanion();
    window_->Set(host::Member::Zoom, 75.0);
    app_->Set(host::Member::ActiveWindow, window_);
    ctx_.application = app_;
    sheet_->Set(host::Member::Name, u"Sheet1");
  }
  ~ShapePassTest() override { CRegistry::ResetRoot(); }

  // Runs the pass over the objects; the range is at (0, 0), 1000 x 1000 points by default.
  void Run(std::vector<FakePtr> shapes) {
    sheet_->Set(host::Member::Shapes, Collection(std::move(shapes)));
    ShapeImport pass{ctx_, sheet_, shapeIndex_, funcState_, flags_, folder_, book_};
    vellicor::ImportShapes(pass, left_, top_, width_, height_, selected_);
  }
  const std::vector<ShapeRecord>& Sent() const { return companion_.records; }

  // A picture whose Copy puts `format` data on the clipboard.
  FakePtr Picture(double left, std::u16string format = u"PNG") {
    auto shape = MakeShape({.type = 13, .autoType = -2, .left = left});
    shape->On(host::Member::Copy, [this, format](std::span<const Variant>) {
      platform::ClipboardContent c;
      c.named.push_back({format, {1, 2, 3}});
      sim_.clipboard.Place(c);
      return Variant();
    });
    return shape;
  }

  platform::sim::SimPlatform sim_;
  RecordCollector companion_;
  FakeContext ctx_;
  FakePtr window_ = Fake(), app_ = Fake(), sheet_ = Fake();
  std::int32_t shapeIndex_ = -1, funcState_ = 0, flags_ = kAllObjects, selected_ = 0;
  double left_ = 0, top_ = 0, width_ = 1000, height_ = 1000;
  std::u16string folder_ = u"/books", book_ = u"Book.xlsx";
};

}  // namespace vellicor::testing
