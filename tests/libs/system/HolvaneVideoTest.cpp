#include "HolvaneVideo.h"

#include <gtest/gtest.h>

namespace {

TEST(VideoToEmbedHtml, RecognisesAddressesAndPastedPlayers) {
    struct Case {
        const char* name;
        const char* text;
        int defaultWidth;
        int defaultHeight;
        int inputKind;
        int siteKind;
        int width;
        int height;
        const char* videoUrl;  // nullptr: not checked
    } cases[] = {
        {"short link, kind defaults", "https://youtu.be/abcdefghijk", 0, 0, 1, 1, 420, 315,
         "https://www.youtube.com/v/abcdefghijk"},
        {"short link keeps given size", "https://youtu.be/abcdefghijk", 640, 360, 1, 1, 640, 360,
         nullptr},
        {"watch address", "http://www.youtube.com/watch?v=abcdefghijk&t=3", 0, 0, 1, 1, 420, 315,
         nullptr},
        {"id of 10", "https://youtu.be/abcdefghij", 0, 0, 0, 1, 0, 0, nullptr},
        {"id of 12", "https://www.youtube.com/watch?v=abcdefghijkl", 0, 0, 0, 1, 0, 0, nullptr},
        {"unknown site address", "http://example.org/video/1", 0, 0, 0, 0, 0, 0, nullptr},
        {"empty", "", 5, 6, 0, 0, 5, 6, nullptr},
        {"pasted unknown iframe",
         "<iframe src=\"//player.example.org/v/9\" width=\"500\" height=\"300\"></iframe>", 0, 0, 2,
         0, 500, 300, "http://player.example.org/v/9"},
        {"pasted iframe without source", "<iframe width=\"500\"></iframe>", 0, 0, 0, 0, 0, 0,
         nullptr},
        {"vimeo page", "https://vimeo.com/123456", 0, 0, 1, 2, 400, 225,
         "https://vimeo.com/123456"},
        {"kind 15, id of 1", "http://6.cn/watch/v_a.html", 0, 0, 1, 15, 480, 405,
         "http://6.cn/watch/v_a.html"},
        {"kind 15, id of 12", "http://6.cn/watch/v_abcdefghijkl.html", 0, 0, 1, 15, 480, 405,
         nullptr},
        {"kind 15, id of 13", "http://6.cn/watch/v_abcdefghijklm.html", 0, 0, 0, 0, 0, 0, nullptr},
        {"kind 15, id of 14", "http://6.cn/watch/v_abcdefghijklmn.swf", 0, 0, 0, 0, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        TKibValidateVideoResultRec r;
        VideoToEmbedHtml(QString::fromUtf8(c.text), c.defaultHeight, c.defaultWidth, r);
        EXPECT_EQ(r.InputKind, c.inputKind) << c.name;
        if (c.inputKind == 0)
            continue;
        EXPECT_EQ(r.Provider.SiteKind, c.siteKind) << c.name;
        EXPECT_EQ(r.Width, c.width) << c.name;
        EXPECT_EQ(r.Height, c.height) << c.name;
        if (c.videoUrl) {
            EXPECT_EQ(r.VideoURL, QString::fromUtf8(c.videoUrl)) << c.name;
        }
    }
}

TEST(VideoToEmbedHtml, BuildsThePlayerHtml) {
    TKibValidateVideoResultRec r;
    VideoToEmbedHtml(QStringLiteral("https://youtu.be/abcdefghijk"), 0, 0, r);
    EXPECT_EQ(r.EmbedHtml, QStringLiteral("<iframe width=\"420\" height=\"315\" "
                                          "src=\"https://www.youtube.com/embed/abcdefghijk?rel=0\" "
                                          "frameborder=\"0\" allowfullscreen></iframe>"));

    const QString pasted =
        QStringLiteral("<iframe src='//player.example.org/v/9' width=500 height=300></iframe>");
    VideoToEmbedHtml(pasted, 0, 0, r);
    EXPECT_EQ(r.InputKind, 2);
    EXPECT_EQ(r.EmbedHtml, pasted);

    // Flash variables are appended to the source before the site rules.
    VideoToEmbedHtml(QStringLiteral("<embed src=\"http://media.example.org/p.swf\" "
                                    "flashvars=\"a=1\" width=\"10\" height=\"20\">"),
                     0, 0, r);
    EXPECT_EQ(r.InputKind, 2);
    EXPECT_EQ(r.VideoURL, QStringLiteral("http://media.example.org/p.swf?a=1"));

    // The prefix goes back in front of the id in the player address.
    VideoToEmbedHtml(QStringLiteral("http://6.cn/watch/v_abcdefghijkl.html"), 0, 0, r);
    EXPECT_TRUE(r.EmbedHtml.contains(QStringLiteral("src=\"http://p.6.cn/v_abcdefghijkl.swf\"")))
        << r.EmbedHtml.toStdString();
}

}  // namespace
