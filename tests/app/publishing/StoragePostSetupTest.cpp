#include "BlogSideStore.h"
#include "KibDataBlogPostSetup.h"
#include "KibDataTrackPingURL.h"

namespace {

using PostSetupStore = BlogSideStore;

TEST_F(PostSetupStore, ProfilesAndTrackbackAddressesFromTheStore) {
    for (const char* sql :
         {"insert into JEB_VKD_BLOG_POST_PROFILE (CVKDBPP_ID, CVKDBPP_NAME) values (31, 'Work')",
          "insert into JEB_VKD_BLOG_POST_PROFILE (CVKDBPP_ID, CVKDBPP_NAME) values (32, 'Home')",
          "insert into JEB_VKD_TRACKBACK_PING_URL (CVKDTPU_ID, CVKDTPU_URL) values (41, "
          "'http://127.0.0.1/tb/1')"})
        Execute(QString::fromLatin1(sql));
    TdmBlogPostSetup profiles;
    profiles.SetDefaultProfileId(32);
    for (int pass = 0; pass < 2; ++pass) {  // a second load adds no second built-in row
        SCOPED_TRACE(pass);
        profiles.LoadProfiles();
        EXPECT_EQ(ColumnOf(profiles.cdsBlogPostSetup, QStringLiteral("CVKDBPP_NAME")),
                  QStringList({"All Blogs", "Home", "Work"}));
        ASSERT_TRUE(profiles.cdsBlogPostSetup.Locate(QStringLiteral("CVKDBPP_NAME"), "All Blogs"));
        EXPECT_EQ(profiles.cdsBlogPostSetup.FieldByName(QStringLiteral("CVKDBPP_ID")).AsInteger(),
                  -1);
        // The clones never show the built-in row; the combo is by name.
        QStringList plain = ColumnOf(profiles.cdsBlogPostSetupClone, QStringLiteral("CVKDBPP_ID"));
        plain.sort();
        EXPECT_EQ(plain, QStringList({"31", "32"}));
        EXPECT_EQ(ColumnOf(profiles.cdsBlogProfileCombo, QStringLiteral("CVKDBPP_ID")),
                  QStringList({"32", "31"}));
        EXPECT_EQ(ColumnOf(profiles.cdsBlogProfileCombo, QStringLiteral("DefaultProfile")),
                  QStringList({"true", "false"}));
    }

    TdmTrackPingURL urls;
    urls.LoadUrls();
    EXPECT_EQ(ColumnOf(urls.cdsTrackbackPing, QStringLiteral("CVKDTPU_URL")),
              QStringList({"http://127.0.0.1/tb/1"}));
    EXPECT_EQ(ColumnOf(urls.cdsTrackbackPingClone, QStringLiteral("ISSELECTED")),
              QStringList({"N"}));
}

}  // namespace
