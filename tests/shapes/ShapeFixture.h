// A stand-in host with one workbook whose first sheet holds drawing objects built by hand, and
// the in-process platform (files and clipboard in memory).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "addin/host/Dispatch.h"
#include "platform/sim/SimPlatform.h"
#include "spreadsheet/host/HostApplication.h"
#include "spreadsheet/model/Workbook.h"

namespace vellicor::testing {

using host::Member;

class ShapeTest : public ::testing::Test {
 protected:
  ShapeTest() {
    auto book = std::make_unique<model::Workbook>();
    sheet_ = &book->AddSheet(u"Sheet1");
    other_ = &book->AddSheet(u"Lists");
    book_ = &host_->AddWorkbook(std::move(book));
  }

  model::DrawingObject& Add(model::DrawingObject o) { return sheet_->drawings.emplace_back(std::move(o)); }

  DispatchPtr App() { return host_->ApplicationObject(); }
  DispatchPtr Shapes() { return App()->GetObject(Member::ActiveSheet)->GetObject(Member::Shapes); }
  DispatchPtr Shape(std::int32_t i) { return Shapes()->GetObject(Member::Item, {Variant::Int(i)}); }

  // A paragraph of one run.
  static model::ShapeParagraph Para(std::u16string text, bool bold = false, std::int32_t underline = -4142) {
    model::ShapeParagraph p;
    model::ShapeRun run;
    run.text = std::move(text);
    run.bold = bold;
    run.underline = underline;
    p.runs.push_back(run);
    return p;
  }

  platform::sim::SimPlatform sim_;
  std::shared_ptr<standin::HostApplication> host_ = standin::HostApplication::Create();
  model::Workbook* book_ = nullptr;
  model::Sheet* sheet_ = nullptr;
  model::Sheet* other_ = nullptr;
};

}  // namespace vellicor::testing
