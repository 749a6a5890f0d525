// Finding the misspelt words of a long HTML article, against hunspell
// checking the same words bare (the engine underneath, with no HTML, no
// options and no word lists); and loading a large page into the source view
// with highlighting, against a bare text control.
#include "BenchFloor.h"
#include "JebHTMLProcessor.h"
#include "JebSourceEditor.h"
#include "KibAddictSpellCheck.h"
#include "KibSpellCheckTarget.h"
#include "KibSpellChecker.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <hunspell/hunspell.hxx>

namespace {

constexpr int kWords = 100000;

// Each word needs at least three letters, because Article swaps the second and third, and has to
// be in the en_US dictionary: an unknown one would be found as misspelt without being counted in
// Misspelt.
const char* const kCommon[] = {
    "the",        "quick",    "brown",   "fox",      "jumps",     "over",      "lazy",
    "dog",        "writing",  "article", "morning",  "garden",    "people",    "between",
    "because",    "through",  "another", "without",  "children",  "country",   "question",
    "government", "system",   "number",  "program",  "service",   "company",   "problem",
    "interest",   "picture",  "weather", "river",    "mountain",  "village",   "history",
    "science",    "language", "journey", "together", "important", "different", "example",
    "evening",    "kitchen",  "window",  "yellow",   "silver",    "winter",    "summer",
    "autumn",     "library",  "teacher", "student",  "market",    "bread",     "coffee",
    "letters",    "stories",  "friends", "travel",   "quietly",   "happily",   "slowly",
    "bright"};

// The same words in two forms: Html for the program's check, Words for bare hunspell. Misspelt is
// the count that both have to reach.
struct TArticle {
    QString Html;
    std::vector<std::string> Words;
    int Misspelt = 0;
};

std::unique_ptr<Hunspell> OpenEnglish() {
    return std::make_unique<Hunspell>("/usr/share/hunspell/en_US.aff",
                                      "/usr/share/hunspell/en_US.dic");
}

// Built once and shared. The fixed seed makes the text the same in each run, so figures from
// different runs compare.
const TArticle& Article() {
    static const TArticle article = [] {
        TArticle a;
        auto speller = OpenEnglish();
        uint32_t seed = 12345;
        QString paragraph;
        for (int i = 0; i < kWords; ++i) {
            // A linear congruential step; the unsigned overflow wraps by definition. The index
            // comes from the upper bits because the low bits of such a generator repeat after
            // short periods. The first step gives 3554416254, shifted 54236, and modulo 64 words
            // 28, which is "interest".
            seed = seed * 1103515245u + 12345u;
            std::string word = kCommon[(seed >> 16) % std::size(kCommon)];
            // Hits words 50, 150 and so on up to 99,950, which makes 1,000 misspelt words.
            if (i % 100 == 50) {
                std::swap(word[1], word[2]);
                // A swap can give another real word: "bread" becomes "beard", which hunspell
                // accepts, so it is lengthened to "beardzq". "the" becomes "teh" and stays as it
                // is.
                if (speller->spell(word))
                    word += "zq";
                ++a.Misspelt;
            }
            a.Words.push_back(word);
            const QString w = QString::fromStdString(word);
            // The link is tested first, so word 0, divisible by both 37 and 29, becomes a link.
            // The misspellings in its attributes are bait: they are not in Misspelt, so a check
            // that read attributes would fail the comparison.
            if (i % 37 == 0)
                paragraph +=
                    "<a href=\"http://exmaple.com/" + w + "\" title=\"wrnog\">" + w + "</a> ";
            else if (i % 29 == 0)
                paragraph += "<strong>" + w + "</strong> ";
            else
                paragraph += w + ' ';
            // Closes a paragraph after each 100 words, 1,000 paragraphs in all.
            if (i % 100 == 99) {
                a.Html += "<p>" + paragraph + "</p>\n";
                paragraph.clear();
            }
        }
        // Word 99,999 has just closed its paragraph, so this one is empty. The script holds one
        // more misspelling that must not be counted.
        a.Html += "<p>" + paragraph + "</p><script>var wrnog = 1;</script>";
        return a;
    }();
    return article;
}

// The floor of the whole article's check: hunspell on the bare words.
void BM_HTMLArticleCheckFloor(benchmark::State& state) {
    state.SetLabel("bare hunspell on the same words");
    // Loading the dictionary and building the article stay outside the timing.
    auto speller = OpenEnglish();
    const TArticle& article = Article();
    for (auto _ : state) {
        int wrong = 0;
        for (const std::string& word : article.Words)
            wrong += speller->spell(word) ? 0 : 1;
        // Confirms that the floor does the same work as the check it is compared with.
        if (wrong != article.Misspelt)
            state.SkipWithError("hunspell counted another number of misspelt words");
        benchmark::DoNotOptimize(wrong);
    }
    state.SetItemsProcessed(state.iterations() * kWords);
}

// Shared by the two document benchmarks. It makes a new target for each call, so the search starts
// from the beginning of the document, and asks for the next misspelt word until there is none.
int CountMisspelt(TKibAddictSpellCheck& service, TJebHTMLProcessor& processor) {
    TKibHTMLDocumentTarget target(processor);
    // The article's words are plain lower-case letters, so these options should not change the
    // count; they add the cost of testing for them.
    const uint16_t options = TKibSpellChecker::IgnoreUpperCase | TKibSpellChecker::IgnoreNumbers |
                             TKibSpellChecker::IgnoreAddresses;
    int wrong = 0;
    QString word;
    while (target.FindNext(service.Checker(), options, word))
        ++wrong;
    return wrong;
}

// The whole article: parsed, then checked in its text nodes.
void BM_HTMLArticleCheck(benchmark::State& state) {
    // Declared before the service that is given its path, so the folder is removed after the
    // service is released.
    QTemporaryDir temp;
    auto service = MakeInterfaced<TKibHTMLAddictSpellCheck>();
    service->SetAppDataPath(temp.path());
    const TArticle& article = Article();
    for (auto _ : state) {
        TJebHTMLProcessor processor;
        // Parsing is inside the loop here; the difference from BM_HTMLDocumentCheck is roughly its
        // cost.
        processor.Load(article.Html);
        if (CountMisspelt(*service, processor) != article.Misspelt)
            state.SkipWithError("the check counted another number of misspelt words");
    }
    state.SetItemsProcessed(state.iterations() * kWords);
}

// The same, on a document already loaded.
void BM_HTMLDocumentCheck(benchmark::State& state) {
    QTemporaryDir temp;
    auto service = MakeInterfaced<TKibHTMLAddictSpellCheck>();
    service->SetAppDataPath(temp.path());
    TJebHTMLProcessor processor;
    // Loaded once. The iterations check the same document again, which works because the position
    // belongs to the target and not to the processor.
    processor.Load(Article().Html);
    for (auto _ : state)
        benchmark::DoNotOptimize(CountMisspelt(*service, processor));
    state.SetItemsProcessed(state.iterations() * kWords);
}

// Adds pieces of 200,000 characters until the page has a million. The head counts towards the
// size, so five pieces are enough. A piece may end in the middle of a tag.
QString Page1MB() {
    QString page =
        "<html><head><style type=\"text/css\">\nbody { color: #333; }\n</style></head>"
        "<body>\n";
    while (page.size() < 1'000'000)
        page += QString(Article().Html).left(200'000);
    return page + "\n</body></html>";
}

// About 1 MB of HTML into the source view, highlighting included.
void BM_SourceViewLoad1MB(benchmark::State& state) {
    const QString page = Page1MB();
    QWidget container;
    container.resize(900, 700);
    auto view = MakeInterfaced<TJebSourceEditor>(0);
    // Attached and shown before the loop, so that creating the window is not part of a load.
    view->AttachContainer(&container);
    container.show();
    for (auto _ : state) {
        TJebCurrentEditorInfoRec info;
        info.ContentWithCaret = page;
        view->SetCurrentContent(info);
        // Runs the work that the load left in the event queue, such as layout and painting, inside
        // the timing.
        QCoreApplication::processEvents();
        // The page ends with a line of closing tags, which should carry formats. None there means
        // that highlighting had not reached the end, and the time would be too short.
        const QTextBlock last = view->Control()->document()->lastBlock();
        if (last.layout()->formats().isEmpty())
            state.SkipWithError("the last block was not highlighted");
    }
    // Qt strings hold two bytes per character, so a million characters count as two million bytes.
    state.SetBytesProcessed(state.iterations() * page.size() * 2);
}

// The peer: the same text into a bare text control, without highlighting.
void BM_SourceViewLoad1MBFloor(benchmark::State& state) {
    state.SetLabel("bare text control, no highlighting");
    const QString page = Page1MB();
    QPlainTextEdit edit;
    // The same size as the container above, so that both show a like amount of text.
    edit.resize(900, 700);
    edit.show();
    for (auto _ : state) {
        edit.setPlainText(page);
        QCoreApplication::processEvents();
    }
    state.SetBytesProcessed(state.iterations() * page.size() * 2);
}

}  // namespace

BENCHMARK(BM_HTMLArticleCheckFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HTMLArticleCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HTMLDocumentCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SourceViewLoad1MB)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SourceViewLoad1MBFloor)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    // Has to be set before QApplication, which picks its platform plugin when constructed. It
    // replaces a value from the caller, so the benchmarks run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunBenchmarksWithFloors(argc, argv);
}
