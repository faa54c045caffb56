#include "spreadsheet/xlsx/ChartPart.h"

#include <algorithm>

#include "spreadsheet/xlsx/Values.h"

namespace vellicor::xlsx {

namespace {

// Point indexes beyond this are refused: a cache claims its own size and indexes.
constexpr std::int64_t kMaxPointIndex = 1048576;

class ChartReader {
 public:
  ChartReader(std::string_view xml, const XmlLimits& limits, const std::function<void()>& count)
      : r_(xml, limits), count_(count) {}

  model::ChartData Read() {
    if (r_.Next() != XmlReader::Token::Start || r_.Name() != "chartSpace") throw FormatError("not a chart part");
    ForEachChild(r_, [&] {
      if (r_.Name() != "chart") return;
      ForEachChild(r_, [&] {
        std::string_view n = r_.Name();
        if (n == "title") data_.title = ReadTitle();
        else if (n == "plotArea") ReadPlotArea();
      });
    });
    return std::move(data_);
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw FormatError("line " + std::to_string(r_.Line()) + ": " + what);
  }

  // The title's rich text (<c:tx><c:rich>) with paragraphs on lines of their own, or its
  // cached string (<c:tx><c:strRef>).
  std::u16string ReadTitle() {
    std::u16string title;
    ForEachChild(r_, [&] {
      if (r_.Name() != "tx") return;
      ForEachChild(r_, [&] {
        if (r_.Name() == "rich") {
          bool firstParagraph = true;
          ForEachChild(r_, [&] {
            if (!r_.Is(Ns::Drawing, "p")) return;
            if (!firstParagraph) title += u'\n';
            firstParagraph = false;
            ForEachChild(r_, [&] {
              if (r_.Is(Ns::Drawing, "r") || r_.Is(Ns::Drawing, "fld")) {
                ForEachChild(r_, [&] {
                  if (r_.Is(Ns::Drawing, "t")) title += ToUtf16(r_.ReadText());
                });
              } else if (r_.Is(Ns::Drawing, "br")) {
                title += u'\n';
              }
            });
          });
        } else if (r_.Name() == "strRef") {
          for (auto& v : ReadRef()) title += v;
        }
      });
    });
    return title;
  }

  void ReadPlotArea() {
    bool kindSet = false;
    ForEachChild(r_, [&] {
      std::string_view n = r_.Name();
      std::optional<model::ChartData::Kind> kind;
      bool bar = false;
      if (n == "barChart" || n == "bar3DChart") bar = true;
      else if (n == "lineChart" || n == "line3DChart" || n == "stockChart") kind = model::ChartData::Kind::Line;
      else if (n == "pieChart" || n == "pie3DChart" || n == "doughnutChart" || n == "ofPieChart") kind = model::ChartData::Kind::Pie;
      else if (n == "areaChart" || n == "area3DChart") kind = model::ChartData::Kind::Area;
      else if (n == "scatterChart") kind = model::ChartData::Kind::Scatter;
      else if (n == "radarChart" || n == "bubbleChart" || n == "surfaceChart" || n == "surface3DChart") kind = model::ChartData::Kind::Other;
      else return;
      // The first plot decides the kind; the series of all plots are read.
      ForEachChild(r_, [&] {
        std::string_view m = r_.Name();
        if (m == "barDir" && bar) kind = r_.Attr("val").value_or("col") == "bar" ? model::ChartData::Kind::Bar : model::ChartData::Kind::Column;
        else if (m == "ser") ReadSeries();
      });
      if (bar && !kind) kind = model::ChartData::Kind::Column;
      if (!kindSet) data_.kind = *kind;
      kindSet = true;
    });
  }

  void ReadSeries() {
    count_();
    model::ChartSeries s;
    ForEachChild(r_, [&] {
      std::string_view n = r_.Name();
      if (n == "tx") {
        ForEachChild(r_, [&] {
          if (r_.Name() == "strRef") {
            auto v = ReadRef();
            if (!v.empty()) s.name = std::move(v.front());
          } else if (r_.Name() == "v") {
            s.name = ToUtf16(r_.ReadText());
          }
        });
      } else if (n == "cat" || n == "xVal") {
        s.categories = ReadCacheOf();
      } else if (n == "val" || n == "yVal") {
        auto texts = ReadCacheOf();
        s.values.reserve(texts.size());
        for (const auto& t : texts) {
          std::string ascii(t.begin(), t.end());
          s.values.push_back(ParseDouble(ascii).value_or(0));
        }
      }
    });
    data_.series.push_back(std::move(s));
  }

  // The reader stands on an element holding a reference or a literal (<c:cat>, <c:val>): the
  // cached points in index order.
  std::vector<std::u16string> ReadCacheOf() {
    std::vector<std::u16string> out;
    ForEachChild(r_, [&] {
      std::string_view n = r_.Name();
      if (n == "strRef" || n == "numRef" || n == "multiLvlStrRef") out = ReadRef();
      else if (n == "strLit" || n == "numLit") out = ReadCache();
    });
    return out;
  }

  // The reader stands on a reference (<c:strRef>, <c:numRef>, <c:multiLvlStrRef>): its cache.
  std::vector<std::u16string> ReadRef() {
    std::vector<std::u16string> out;
    ForEachChild(r_, [&] {
      std::string_view m = r_.Name();
      if (m == "strCache" || m == "numCache") {
        out = ReadCache();
      } else if (m == "multiLvlStrCache") {
        // The innermost level (the first <c:lvl>) labels the points.
        bool first = true;
        ForEachChild(r_, [&] {
          if (r_.Name() == "lvl" && first) {
            out = ReadCache();
            first = false;
          }
        });
      }
    });
    return out;
  }

  // The reader stands on a cache (<c:strCache>, <c:numCache>, <c:lvl>, a literal): its points.
  std::vector<std::u16string> ReadCache() {
    std::vector<std::u16string> out;
    ForEachChild(r_, [&] {
      if (r_.Name() != "pt") return;
      auto idx = ParseInt(r_.Attr("idx").value_or(""));
      if (!idx || *idx < 0 || *idx >= kMaxPointIndex) Fail("a cached point's index is missing or out of range");
      std::u16string v;
      ForEachChild(r_, [&] {
        if (r_.Name() == "v") v = ToUtf16(r_.ReadText());
      });
      count_();
      auto at = static_cast<std::size_t>(*idx);
      // Points come in index order; a gap holds empty points. Each is counted before any is
      // made, so an index far beyond the budget is refused without allocating the gap.
      for (std::size_t n = out.size(); n < at; ++n) count_();
      if (out.size() < at) out.resize(at);
      if (out.size() == at) out.push_back(std::move(v));
      else out[at] = std::move(v);
    });
    return out;
  }

  XmlReader r_;
  const std::function<void()>& count_;
  model::ChartData data_;
};

}  // namespace

model::ChartData ParseChartPart(std::string_view xml, const XmlLimits& limits, const std::function<void()>& count) {
  return ChartReader(xml, limits, count).Read();
}

}  // namespace vellicor::xlsx
