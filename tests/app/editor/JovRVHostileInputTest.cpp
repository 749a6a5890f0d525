// Inputs that broke the readers, and the shapes a hostile file or page can
// take, run through the paths that Open, Paste, the import and the load of
// a stored body use. Each must end in bounded time, without a fault, and
// either be read or be refused with its message.
#include "EditorViewTest.h"
#include "JovRVTestSupport.h"
#include "TestPaths.h"

#include "JovRVEditControl.h"
#include "JovRVImport.h"
#include "JovRVNativeFormat.h"
#include "JovRVRtfReader.h"
#include "KibRichViewEdit.h"

#include <QClipboard>
#include <QDataStream>
#include <QDir>
#include <QGuiApplication>
#include <QMimeData>
#include <QTextDocumentFragment>
#include <QTextTable>
#include <ctime>
#include <functional>

// Named, not anonymous: the test files are built in unity batches.
namespace hostile_input {

// A file that cannot be opened reads as empty bytes, not as an error of its own.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QString FindingsDir = TestDataDir() + QStringLiteral("/findings");
// Refusals by the native reader are compared with this text as a whole, so a change of its wording
// there must be made here too.
const QString Damaged = QStringLiteral("The rich-text document is damaged.");

// Sorted by name, so the order does not depend on the file system. Callers check the count first,
// since a missing folder gives an empty list and their loops would then test nothing.
QStringList Findings(const QString& pattern) {
    return QDir(FindingsDir).entryList({pattern}, QDir::Files, QDir::Name);
}

// The process's CPU time, not the wall clock: beside a full suite on one core
// a read waits for the core four times as long as it works, and the bound is
// on the work.
qint64 MillisecondsOf(const std::function<void()>& work) {
    // Whole milliseconds: 2 s and 500,000,000 ns give 2500. The clock adds up the time of the
    // process's threads, so work moved to another thread still counts.
    const auto cpu = [] {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    };
    const qint64 start = cpu();
    work();
    return cpu() - start;
}

// Lays the document out, makes its HTML as copy and drag do, and writes and
// reads it again.
void UseLikeTheEditor(const QTextDocument& document) {
    // The content goes into a new document through a fragment, as a paste would take it, which
    // leaves the caller's document as it was.
    QTextDocument inserted;
    QTextCursor(&inserted).insertFragment(QTextDocumentFragment(&document));
    inserted.setTextWidth(600);
    // Asking for the size forces the whole document to be laid out; without it, setting the width
    // alone could leave the layout undone and untested.
    EXPECT_GT(inserted.size().height(), 0);
    (void)inserted.toHtml();
    QByteArray bytes = JovRVNative::ToBytes(inserted);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QTextDocument again;
    QString error;
    // No picture function is passed here. The check is that the writer's own output is accepted
    // again, not that pictures survive.
    EXPECT_TRUE(JovRVNative::Read(again, buffer, {}, error)) << error.toStdString();
}

int CellsOf(const QTextDocument& document) {
    int cells = 0;
    for (QTextFrame* frame : document.rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame))
            cells += table->rows() * table->columns();
    return cells;
}

// --------------------------------------------------------------------- RTF

class HostileRtfTest : public EditorViewTest {};

TEST_F(HostileRtfTest, FindingsImportWithinBounds) {
    const QStringList files = Findings(QStringLiteral("rtf-*.rtf"));
    // A fixed count, so that a file lost from the folder or a wrong pattern fails here. Update it
    // when a finding is added.
    ASSERT_EQ(files.size(), 4);
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const QString file = FindingsDir + QLatin1Char('/') + name;
        QTextDocument document;
        ASSERT_TRUE(JovRVRtf::Read(ReadBytes(file), document));
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QImage image = JovRVNative::ImageOf(document, it.fragment().charFormat());
                // The product is made in 64 bits because two large int sides could overflow. The
                // bound is on the area, so a long thin image may pass 1024 on one side.
                EXPECT_LE(qint64(image.width()) * image.height(), 1024 * 1024);
            }
        UseLikeTheEditor(document);
        // The same file goes through the editor's import, where kind 3 is RTF, and the result in
        // the editor is then used like the directly read document.
        const qint64 ms = MillisecondsOf([&] { EXPECT_TRUE(editor_->ImportFile(file, 3, true)); });
        EXPECT_LT(ms, 2000);
        UseLikeTheEditor(Doc());
    }
}

// Malformed files read what they can and name what they left out.
TEST_F(HostileRtfTest, MalformedFilesReadWhatTheyCan) {
    // The groups are balanced, so "after" stands in the outer group. To find it, the reader must
    // go on counting braces in the part it leaves out past 200 levels.
    const QByteArray deepGroups =
        "{\\rtf1 " + QByteArray(100000, '{') + "x" + QByteArray(100000, '}') + " after}";
    // Neither this input nor manyRows closes its outer group, so the reader may have more than one
    // thing to report. The check below looks for the expected note among them.
    QByteArray manyCells = "{\\rtf1\\intbl ";
    for (int i = 0; i < 30000; ++i)
        manyCells += "x\\cell ";
    // 30,000 rows of two cells would make 60,000 cells. The limit of 10,000 leaves 10,000 / 2 =
    // 5000 rows, the count expected below.
    QByteArray manyRows = "{\\rtf1\\trowd\\cellx100\\cellx200 ";
    for (int i = 0; i < 30000; ++i)
        manyRows += "\\intbl a\\cell b\\cell\\row ";
    // Some inputs are easy to misread. In "{\bin3 {}}}b}" the three bytes "{}}" are data, the next
    // brace closes the inner group and b is text again. In "row ended twice" the second \row makes
    // an empty row and b, still marked as in a table, makes a third.
    const struct {
        const char* name;
        QByteArray rtf;
        QStringList words;            // in the text, in order
        // Compared with a whole entry of the reader's list, not searched for within one. An empty
        // note is the strict case: the list must then be empty.
        const char* note;             // a line of what was left out, or empty
        int tableRows, tableColumns;  // 0: no table
    } cases[] = {
        {"row before any row definition", "{\\rtf1 a\\row b\\par}", {"a", "b"}, "", 0, 0},
        {"cell outside a row", "{\\rtf1 a\\cell b\\par}", {"a", "b"}, "", 0, 0},
        {"row ended twice", "{\\rtf1\\intbl a\\row\\row b}", {"a", "b"}, "", 3, 1},
        {"cell positions out of order and negative",
         "{\\rtf1\\trowd\\cellx-500\\cellx3000\\cellx100 \\intbl a\\cell b\\cell c\\cell\\row}",
         {"a", "b", "c"},
         "",
         1,
         3},
        {"binary data longer than the file",
         "{\\rtf1 a{\\pict\\pngblip\\bin999999 xyz}}",
         {"a"},
         "Binary data longer than the file.",
         0,
         0},
        {"binary data in text", "{\\rtf1 a{\\bin3 {}}}b}", {"a", "b"}, "", 0, 0},
        {"more groups closed than opened",
         "{\\rtf1 a}}} b",
         {"a"},
         "Text after the end of the document.",
         0,
         0},
        {"groups left open", "{\\rtf1 {{{a", {"a"}, "The file ends inside a group.", 0, 0},
        {"nested table",
         "{\\rtf1\\trowd\\cellx1000\\intbl a\\nestcell{\\*\\nesttableprops\\trowd\\cellx500"
         "\\nestrow}\\cell\\row}",
         {"a"},
         "",
         1,
         1},
        {"groups nested 100,000 deep",
         deepGroups,
         {"after"},
         "Groups nested more than 200 deep.",
         0,
         0},
        {"30,000 cells in one row",
         manyCells,
         {"x"},
         "Table cells past 256 columns or 10000 cells.",
         1,
         256},
        {"30,000 rows",
         manyRows,
         {"a", "b"},
         "Table cells past 256 columns or 10000 cells.",
         5000,
         2},
        {"picture goals past any screen",
         "{\\rtf1 {\\pict\\picwgoal2147483647\\pichgoal-5 00}}",
         {},
         "",
         0,
         0},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        QTextDocument document;
        QStringList leftOut;
        // A failed ASSERT inside the lambda leaves the lambda and not the test, so the checks
        // below would still run on whatever was read.
        const qint64 ms =
            MillisecondsOf([&] { ASSERT_TRUE(JovRVRtf::Read(item.rtf, document, {}, &leftOut)); });
        EXPECT_LT(ms, 5000);
        const QString text = document.toPlainText();
        qsizetype at = 0;
        for (const QString& word : item.words) {
            // The search goes on from the last word found, which checks the order too. It does not
            // step past that word, so the same word listed twice would match one place.
            at = text.indexOf(word, at);
            EXPECT_GE(at, 0) << word.toStdString() << " in " << text.left(200).toStdString();
        }
        if (*item.note) {
            EXPECT_TRUE(leftOut.contains(QString::fromLatin1(item.note)))
                << leftOut.join('|').toStdString();
        } else {
            EXPECT_TRUE(leftOut.isEmpty()) << leftOut.join('|').toStdString();
        }
        const QList<QTextFrame*> frames = document.rootFrame()->childFrames();
        if (item.tableRows == 0) {
            EXPECT_TRUE(frames.isEmpty());
        } else {
            // The table must be the one frame at the top level, so rows split over several tables
            // would fail here even if their sum were right.
            ASSERT_EQ(frames.size(), 1);
            auto* table = qobject_cast<QTextTable*>(frames.first());
            ASSERT_NE(table, nullptr);
            EXPECT_EQ(table->rows(), item.tableRows);
            EXPECT_EQ(table->columns(), item.tableColumns);
        }
        UseLikeTheEditor(document);
    }
}

TEST_F(HostileRtfTest, HugePictureGoalsShowAtABoundedSize) {
    QTextDocument document;
    // The goals are in twips, twenty to a point, so 2,000,000 asks for 100,000 points a side. The
    // shown size stops at 8000, while the image kept for the unreadable body is 1024 by 1024.
    ASSERT_TRUE(JovRVRtf::Read("{\\rtf1 {\\pict\\pngblip\\picwgoal2000000\\pichgoal2000000 00}}",
                               document));
    QTextCursor at(&document);
    at.setPosition(1);
    const QTextCharFormat item = at.charFormat();
    EXPECT_EQ(item.intProperty(JovRVItems::PropWidth), 8000);
    EXPECT_EQ(item.intProperty(JovRVItems::PropHeight), 8000);
    EXPECT_EQ(JovRVNative::ImageOf(document, item).size(), QSize(1024, 1024));
}

// -------------------------------------------------- the editor's own stream

// Bytes of the current form, made by hand so that they can hold what the
// writer never writes.
class TStream {
public:
    TStream() : s_(&bytes_, QIODevice::WriteOnly) {
        // The version fixes how strings and numbers are laid out, so it has to fit what the reader
        // expects. After it comes the head of the stream: the mark, the version, a zero byte, an
        // empty format and an empty string. Parts follow until End.
        s_.setVersion(QDataStream::Qt_6_4);
        s_ << JovRVNative::Magic << JovRVNative::Version << quint8(0);
        Format({});
        s_ << QString();
    }
    using TProps = QList<std::pair<qint32, std::function<void(QDataStream&)>>>;
    TStream& Format(const TProps& props, qint32 objectType = 0) {
        // A format is its type, the count of properties, then an id and a value for each. The
        // value functions write raw data and nothing checks it against the id, which lets a test
        // give a property a value of the wrong type.
        s_ << objectType << quint32(props.size());
        for (const auto& [id, value] : props) {
            s_ << id;
            value(s_);
        }
        return *this;
    }
    // A paragraph of one run; a list index of 0 or more names a list made
    // before (isNew false) or makes it.
    TStream& Block(const QString& text, const TProps& runProps = {}, qint32 list = -1,
                   bool isNew = false) {
        // The first byte names the part: 1 for a paragraph, 2 for a table, 0 for the end of the
        // parts at this level.
        s_ << quint8(1);
        Format({}).Format({});
        s_ << list;
        // The flag is written just when there is a list, and the list's format just when it is
        // new. A field too many or too few would shift what follows, and the test would be refused
        // for the wrong reason.
        if (list >= 0) {
            s_ << isNew;
            if (isNew)
                Format({});
        }
        s_ << quint32(1) << text;
        return Format(runProps);
    }
    TStream& Table(qint32 rows, qint32 columns, const TProps& props = {}) {
        // Writes the head alone. The caller goes on with the cell heads, a -1 in place of the next
        // row number, then the parts of each cell, closed by End.
        s_ << quint8(2);
        Format(props);
        s_ << rows << columns;
        return *this;
    }
    TStream& Cell(qint32 row, qint32 column, qint32 rowSpan = 1, qint32 columnSpan = 1) {
        s_ << row << column << rowSpan << columnSpan;
        return Format({});
    }
    TStream& I32(qint32 value) {
        s_ << value;
        return *this;
    }
    TStream& U8(quint8 value) {
        s_ << value;
        return *this;
    }
    TStream& End() {
        // Closes the innermost open level, a cell or the document itself, so a stream needs one
        // End per cell and one more at the close.
        s_ << quint8(0);
        return *this;
    }
    // Returned by value, so the bytes outlive a temporary TStream at the end of a chain of calls.
    // No end mark is added, which lets a test make a stream that stops short.
    [[nodiscard]] QByteArray Bytes() const { return bytes_; }

private:
    // Must stay declared before s_: members are initialised in this order, and s_ is opened on the
    // address of this array.
    QByteArray bytes_;
    QDataStream s_;
};

std::function<void(QDataStream&)> Int(qint32 value) {
    // The value is captured by copy because the function runs later, when Format writes the
    // property.
    return [value](QDataStream& s) { s << value; };
}

// A table of one cell per cell head, each cell one empty frame.
TStream& FullTable(TStream& stream, qint32 rows, qint32 columns,
                   const TStream::TProps& props = {}) {
    stream.Table(rows, columns, props);
    // The heads come first, in row order, and the contents after the -1. A table of 2 by 3 gives
    // six heads, the -1 and six end marks.
    for (qint32 r = 0; r < rows; ++r)
        for (qint32 c = 0; c < columns; ++c)
            stream.Cell(r, c);
    stream.I32(-1);
    for (qint32 i = 0; i < rows * columns; ++i)
        stream.End();
    return stream;
}

bool LoadStream(QTextDocument& document, QByteArray bytes, QString& error) {
    // QBuffer needs an array it may change, hence the parameter by value; the caller's bytes stay
    // as they are.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return JovRVNative::Read(
        document, buffer,
        [](const QTextCharFormat&, const QByteArray& body) { return QImage::fromData(body); },
        error);
}

class HostileNativeTest : public EditorViewTest {
protected:
    // Every path that takes the stream: each reads it or refuses it and
    // leaves what was there.
    void EveryPath(const QByteArray& bytes, bool expectRead) {
        QTextDocument document;
        // Text put in beforehand shows whether a refused stream leaves the document alone. A
        // reader that cleared it first and failed later would be caught here.
        document.setPlainText(QStringLiteral("kept"));
        QString error;
        // The outcome of this direct read, not expectRead, is what the paths below are held to.
        // They must agree with the reader even where the expectation itself is wrong.
        const bool read = LoadStream(document, bytes, error);
        EXPECT_EQ(read, expectRead) << error.toStdString();
        if (!read) {
            EXPECT_EQ(error, Damaged);
            EXPECT_EQ(document.toPlainText(), QStringLiteral("kept"));
        } else {
            UseLikeTheEditor(document);
        }

        // The import of a document file.
        const QString file = Path(QStringLiteral("in.tnw"));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        // Closed before the import, so the bytes are flushed to the file when the editor opens it.
        out.close();
        Doc().setPlainText(QStringLiteral("kept"));
        EXPECT_EQ(editor_->ImportFile(file, 1, false), read);
        if (!read) {
            EXPECT_EQ(Doc().toPlainText(), QStringLiteral("kept"));
        }

        // The paste of the clipboard type; then copy it all, as the user would.
        Doc().setPlainText(QStringLiteral("kept"));
        auto* data = new QMimeData;
        data->setData(QString::fromLatin1(JovRVNative::MimeType), bytes);
        // The clipboard takes ownership of the data, so it must not be deleted here.
        QGuiApplication::clipboard()->setMimeData(data);
        // The paste goes in behind "kept". After a refusal the text must be just that word, so
        // nothing of the stream may have been inserted.
        editor_->Control()->moveCursor(QTextCursor::End);
        editor_->Control()->paste();
        if (!read) {
            EXPECT_EQ(Doc().toPlainText(), QStringLiteral("kept"));
        }
        editor_->Control()->selectAll();
        editor_->Control()->copy();
        UseLikeTheEditor(Doc());

        // The load of a stored body, by the editor and by the hidden editor.
        QByteArray stored = bytes;
        QBuffer stream(&stored);
        stream.open(QIODevice::ReadOnly);
        Doc().setPlainText(QStringLiteral("kept"));
        if (read) {
            EXPECT_NO_THROW(editor_->LoadFromStream(&stream, true));
        } else {
            // This path reports a refusal by throwing, where the import returns false, and it too
            // must leave the text in place.
            EXPECT_THROW(editor_->LoadFromStream(&stream, true), std::runtime_error);
            EXPECT_EQ(Doc().toPlainText(), QStringLiteral("kept"));
        }
        TKibRichViewEdit hidden;
        // The load above has moved the position in the shared buffer; without going back, the
        // hidden editor would not start at the head of the stream.
        stream.seek(0);
        EXPECT_EQ(hidden.LoadContent(stream), read);
    }
};

// Each input is refused with the message, or read and used without a fault.
TEST_F(HostileNativeTest, FindingsAreReadOrRefusedOnEveryPath) {
    const QStringList files = Findings(QStringLiteral("native-*.tnw"));
    ASSERT_EQ(files.size(), 9);
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray bytes = ReadBytes(FindingsDir + QLatin1Char('/') + name);
        QTextDocument document;
        QString error;
        // Whether a finding is read or refused is not laid down here. A refusal must carry the
        // message, and the other paths must then do the same as this read.
        const bool read = LoadStream(document, bytes, error);
        if (!read) {
            EXPECT_EQ(error, Damaged);
        }
        const qint64 ms = MillisecondsOf([&] { EveryPath(bytes, read); });
        EXPECT_LT(ms, 3000);
    }
}

TEST_F(HostileNativeTest, MalformedStreamsAreRefusedOrRead) {
    const auto manyTables = [](int count, int rows, int columns) {
        TStream stream;
        for (int i = 0; i < count; ++i)
            FullTable(stream, rows, columns);
        return stream.End().Bytes();
    };
    // Tables without cell heads: a few bytes each.
    const auto bareTables = [](int count, int rows, int columns) {
        TStream stream;
        // A table costs 1 byte for its part, 8 for the empty format, 8 for rows and columns and 4
        // for the -1: 21 in all. Forty tables of a million cells are thus claimed in about 840
        // bytes, so the size of the input gives no bound on the work.
        for (int i = 0; i < count; ++i)
            stream.Table(rows, columns).I32(-1);
        return stream.End().Bytes();
    };
    // Several cases sit on either side of a limit. One table of 256 by 39 has 9984 cells and is
    // read, while 257 columns are refused even in a single row. Qt's frame border styles end at
    // 10, so 11 is the first unknown one.
    const struct {
        const char* name;
        // Counts and lengths are given as signed numbers but read as unsigned: the -2 in "four
        // billion runs" stands for 4,294,967,294. The string case gives a length of 0x7FFFFFF0
        // with no bytes after it, so a reader must not reserve room on the word of the stream.
        QByteArray bytes;
        bool read;
    } cases[] = {
        {"a plain paragraph", TStream().Block("a").End().Bytes(), true},
        {"40 tables of a million cells", bareTables(40, 1000, 1000), false},
        {"40 tables of 100,000 cells", bareTables(40, 1000, 100), false},
        {"a table of 257 columns", bareTables(1, 1, 257), false},
        {"a table of 256 columns and 39 rows", manyTables(1, 39, 256), true},
        {"tables of 10,000 cells together", manyTables(10, 20, 50), true},
        {"tables of 10,001 cells together",
         [&] {
             TStream stream;
             for (int i = 0; i < 10; ++i)
                 FullTable(stream, 20, 50);
             // The ten tables hold 20 * 50 * 10 = 10,000 cells, the most that is read, and this
             // one adds a single cell. The count must therefore run over the whole document and
             // not start again with each table.
             return FullTable(stream, 1, 1).End().Bytes();
         }(),
         false},
        {"table border style 10",
         FullTable(TStream().Block("a"), 1, 1, {{QTextFormat::FrameBorderStyle, Int(10)}})
             .End()
             .Bytes(),
         true},
        {"table border style 11",
         FullTable(TStream().Block("a"), 1, 1, {{QTextFormat::FrameBorderStyle, Int(11)}})
             .End()
             .Bytes(),
         false},
        {"a length of an unknown type",
         FullTable(TStream().Block("a"), 1, 1,
                   {{QTextFormat::FrameWidth, [](QDataStream& s) { s << quint8(64) << 100.0; }}})
             .End()
             .Bytes(),
         false},
        {"cell span in a table's format",
         FullTable(TStream().Block("a"), 1, 1, {{QTextFormat::TableCellRowSpan, Int(5)}})
             .End()
             .Bytes(),
         false},
        {"a solid brush",
         TStream()
             .Block("a",
                    {{QTextFormat::ForegroundBrush,
                      [](QDataStream& s) { s << quint8(1) << quint8(1) << quint32(0xFF102030); }}})
             .End()
             .Bytes(),
         true},
        {"a picture brush",
         TStream()
             .Block("a",
                    {{QTextFormat::ForegroundBrush,
                      [](QDataStream& s) { s << quint8(24) << quint8(1) << quint32(0xFF102030); }}})
             .End()
             .Bytes(),
         false},
        {"a font size past any screen",
         TStream()
             .Block("a", {{QTextFormat::FontPointSize, [](QDataStream& s) { s << 1e9; }}})
             .End()
             .Bytes(),
         false},
        {"a property the editor does not use",
         TStream().Block("a", {{QTextFormat::OutlinePen, Int(1)}}).End().Bytes(), false},
        {"an item of an unknown kind",
         TStream().Block("a", {{JovRVItems::PropKind, Int(99)}}, -1).End().Bytes(), false},
        {"cells that overlap",
         TStream().Table(2, 2).Cell(0, 0, 2, 2).Cell(1, 1).I32(-1).End().End().End().Bytes(),
         false},
        {"a span past the table",
         TStream().Table(2, 2).Cell(1, 1, 2, 1).I32(-1).End().End().Bytes(), false},
        {"a list made and used again",
         TStream().Block("a", {}, 0, true).Block("b", {}, 0).End().Bytes(), true},
        {"a list that was never made", TStream().Block("a", {}, 0).End().Bytes(), false},
        {"lists out of order", TStream().Block("a", {}, 1, true).End().Bytes(), false},
        {"a string longer than the stream",
         TStream().U8(1).Format({}).Format({}).I32(-1).I32(1).I32(0x7FFFFFF0).Bytes(), false},
        {"four billion runs", TStream().U8(1).Format({}).Format({}).I32(-1).I32(-2).Bytes(), false},
        {"an unknown part", TStream().U8(7).End().Bytes(), false},
        {"tables nested 100 deep",
         [] {
             TStream stream;
             for (int i = 0; i < 100; ++i)
                 stream.Table(1, 1).Cell(0, 0).I32(-1);
             // One more than the tables: 100 end marks for the cells and one for the document. The
             // stream is complete, so its depth is the reason left for refusing it.
             for (int i = 0; i <= 100; ++i)
                 stream.End();
             return stream.Bytes();
         }(),
         false},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        const qint64 ms = MillisecondsOf([&] { EveryPath(item.bytes, item.read); });
        // The bound is on the paths together, with the layouts and the writing again that follow a
        // successful read.
        EXPECT_LT(ms, 5000);
    }
}

// -------------------------------------------------------------------- HTML

class HostileHtmlTest : public EditorViewTest {};

QString NestedDivs(int depth) {
    // "deep" stands inside the innermost element and "after" behind the last closing tag, so
    // finding both shows that neither the nested text nor what follows it was lost.
    return QStringLiteral("<div>").repeated(depth) + QStringLiteral("deep") +
           QStringLiteral("</div>").repeated(depth) + QStringLiteral("<p>after</p>");
}

TEST_F(HostileHtmlTest, DeeplyNestedPagesLoadQuickly) {
    // Both depths have the same bound. Work that grew with the square of the depth would take 25
    // times as long at the second.
    for (const int depth : {10000, 50000}) {
        SCOPED_TRACE(depth);
        const QString html = NestedDivs(depth);
        const qint64 ms = MillisecondsOf([&] { editor_->LoadFromHTML(html); });
        EXPECT_LT(ms, 1000);
        EXPECT_TRUE(Doc().toPlainText().contains(QStringLiteral("deep")));
        EXPECT_TRUE(Doc().toPlainText().contains(QStringLiteral("after")));
    }
}

TEST(HtmlNesting, FlattensOnlyPastTheBound) {
    const struct {
        const char* name;
        QString html;
        bool flattened;
        QString result;  // empty: the html as it was
    } cases[] = {
        {"shallow", "<div><b>a</b><br><img src='x'><p>b<p>c</div>", false, {}},
        {"at the bound", "<i><b><u>a</u></b></i>", false, {}},
        {"past the bound", "<i><b><u><s>a</s></u></b></i>", true, "<i><b><u>a</u></b></i>"},
        {"void and self-closed elements do not nest",
         "<i><b><u><br><hr/><x/>a</u></b></i>",
         false,
         {}},
        {"paragraphs and items do not nest", "<i><b><u><p>a<li>b<td>c</u></b></i>", false, {}},
        {"comments, scripts and quoted '>' are not tags",
         "<i><b><!-- <s> --><script>if (a<s) {}</script><a title='>'>x</a></b></i>",
         false,
         {}},
        {"unclosed past the bound", "<i><b><u><s><s>a", true, "<i><b><u>a"},
        {"a stray '<' is text", "<i><b><u>1 < 2</u></b></i>", false, {}},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        bool flattened = false;
        // With a bound of 3, the <s> in "<i><b><u><s>a" is the fourth level: its tags go and its
        // text stays. Closing tags are not made up for elements left open, as the unclosed case
        // shows.
        const QString result = JovRVImport::FlattenDeepNesting(item.html, 3, flattened);
        EXPECT_EQ(flattened, item.flattened);
        // Where nothing was flattened the html must come back character for character, not just
        // with the same meaning. Both sides are turned into std::string so that a failure prints
        // them as text.
        EXPECT_EQ(result.toStdString(),
                  (item.result.isEmpty() ? item.html : item.result).toStdString());
    }
}

}  // namespace hostile_input
