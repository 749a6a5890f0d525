// The converter on a 1 MB article with 200 pictures, both ways; each way's
// floor is gumbo's own parse of the text that way starts from, the floor of
// any conversion built on it.
#include "BenchFloor.h"
#include "JebHTMLAnalysis.h"

#include <benchmark/benchmark.h>
#include <gumbo.h>

namespace {

constexpr int kPictures = 200;

QString SavedArticle() {
    QString html;
    const QString paragraph = QStringLiteral(
        "<p>Lorem ipsum <b>dolor</b> sit amet, <a href=\"http://example.com/x\">consectetur</a> "
        "adipiscing elit, sed do <i>eiusmod</i> tempor incididunt ut labore et dolore magna "
        "aliqua &amp; more.</p>\n");
    int picture = 0;
    while (html.size() < 1024 * 1024) {
        html += paragraph;
        // Picture n follows once the text passes n * 5,000 characters, at most one a paragraph.
        // The 200th comes after 1,000,000, before the loop ends at about 1,048,576; with kPictures
        // above 209 some would never be written and the count check in BM_DesignToContentHTML
        // would fail.
        if (picture < kPictures && html.size() > (picture + 1) * 5000) {
            ++picture;
            html += QStringLiteral(
                        "<p><a href=\"[P:%1]\"><img src=\"[P:%1](H:300, W:400)\" "
                        "width=\"400\" height=\"300\"></a></p>\n")
                        .arg(picture);
        }
    }
    return html;
}

// Answers the converter's picture questions from the key alone, with no store behind it: key 7 is
// always found, as photo 1007 in p7.jpg. The size matches the one written in SavedArticle. `next`
// is held by reference, so it must stay alive for as long as conversions run.
void Attach(TJebHTMLAnalysis& analysis, int32_t& next) {
    analysis.SetOnGetPictureById([](int32_t key, bool& found, TJovArticlePictureRec& r) {
        found = true;
        r.ItemId = key;
        r.Picture.PhotoId = 1000 + key;
        r.Picture.Name = QStringLiteral("p%1.jpg").arg(key);
        r.Picture.LocalFile = QStringLiteral("/w/p%1.jpg").arg(key);
        r.Picture.PictureKind = 4;
        r.Picture.Height = 300;
        r.Picture.Width = 400;
    });
    analysis.SetOnGetNextPictureNumber([&next](int32_t& number) { number = ++next; });
}

void BM_ContentToDesignHTML(benchmark::State& state) {
    const QString saved = SavedArticle();
    TJebHTMLAnalysis analysis;
    int32_t next = 0;
    Attach(analysis, next);
    for (auto _ : state)
        benchmark::DoNotOptimize(analysis.ContentToDesignHTML(saved));
    // QString holds two bytes a character, hence the doubling. The floors count UTF-8 bytes, so
    // compare times with them, not bytes per second.
    state.SetBytesProcessed(state.iterations() * saved.size() * 2);
}

void BM_DesignToContentHTML(benchmark::State& state) {
    TJebHTMLAnalysis analysis;
    int32_t next = 0;
    Attach(analysis, next);
    const QString design = analysis.ContentToDesignHTML(SavedArticle());
    for (auto _ : state) {
        // The numbering restarts and the picture list is new in each pass, so all passes do the
        // same work and the check below sees one pass's pictures.
        next = 0;
        TJovArticlePictureArray pictures;
        benchmark::DoNotOptimize(analysis.DesignToContentHTML(design, pictures));
        if (pictures.size() != kPictures)
            state.SkipWithError("pictures lost");
    }
    state.SetBytesProcessed(state.iterations() * design.size() * 2);
}

void GumboParse(benchmark::State& state, const QByteArray& utf8) {
    GumboOptions options = kGumboDefaultOptions;
    // Gumbo then records no parse errors, which keeps that work out of the floor.
    options.max_errors = 0;
    for (auto _ : state) {
        GumboOutput* output =
            gumbo_parse_with_options(&options, utf8.constData(), static_cast<size_t>(utf8.size()));
        benchmark::DoNotOptimize(output);
        // Freeing the tree is part of the timed pass and needs the options it was parsed with.
        gumbo_destroy_output(&options, output);
    }
    state.SetBytesProcessed(state.iterations() * utf8.size());
    state.SetLabel("gumbo parse of the same text");
}

void BM_ContentToDesignHTMLFloor(benchmark::State& state) {
    GumboParse(state, SavedArticle().toUtf8());
}

void BM_DesignToContentHTMLFloor(benchmark::State& state) {
    TJebHTMLAnalysis analysis;
    int32_t next = 0;
    Attach(analysis, next);
    // This direction starts from design HTML, so the article is converted first; that and the
    // change to UTF-8 happen before the timed loop.
    GumboParse(state, analysis.ContentToDesignHTML(SavedArticle()).toUtf8());
}

}  // namespace

BENCHMARK(BM_ContentToDesignHTML)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContentToDesignHTMLFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesignToContentHTML)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesignToContentHTMLFloor)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return RunBenchmarksWithFloors(argc, argv);
}
