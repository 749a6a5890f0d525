#include "KibMBRenrenService.h"

#include "KibMBServiceRules_p.h"
#include "KibMicroBlogCommonApiIntf.h"

using namespace KibMBQuery;
using namespace KibMBRules;

namespace {

const TKibMBURLCellRec RenrenCells[] = {
    {2, "/restserver.do"},  {3, "/restserver.do"},  {4, "/restserver.do"},  {6, "/restserver.do"},
    {8, "/restserver.do"},  {9, "/restserver.do"},  {12, "/restserver.do"}, {16, "/restserver.do"},
    {22, "/restserver.do"}, {28, "/restserver.do"},
};

}  // namespace

TKibMBRenrenService::TKibMBRenrenService()
    : TKibMBService(kKibMBRenren, {.Dialect = TKibMBDialect::Renren,
                                   .CodePage = 3,
                                   .AnswerFormat = kKibMBFormatXml,
                                   .Defaults = {.Name = "Renren",
                                                .ApiHost = "api.renren.com",
                                                .WebScheme = "http",
                                                .WebHost = "www.renren.com"}}) {}

std::span<const TKibMBURLCellRec> TKibMBRenrenService::Cells() const {
    return RenrenCells;
}

void TKibMBRenrenService::FillRules(TVeyMicroBlogServerAdditionalInfoRec& r) const {
    r.ReplyNameType = 1;
    r.AutheticationType = 3;
    Reply(r, 1, 10, ReplyAt(DisplayMark));
    r.RetweetRule.Flags = 0;
    Tail(r, 1, 240, false);
}

void TKibMBRenrenService::UserStatusQuery(TJebMBMicroBlogTimelineRec&, const Account&,
                                          const TVeyMBMGetUserStatusRec&) const {}

void TKibMBRenrenService::SpecUserTarget(TJebMBMicroBlogGetSpecUserStatusRec& rec,
                                         const TKibMBMUserNameInfoRec& u) const {
    rec.UserId = u.UserId;
}

void TKibMBRenrenService::SpecUserPaging(TJebMBMicroBlogGetSpecUserStatusRec&,
                                         const TVeyMBMGetSpecUserStatusRec&) const {}

TKibMBIdPlace TKibMBRenrenService::IdPlace(int32_t operation) const {
    return operation == 6 ? TKibMBIdPlace::Both : TKibMBIdPlace::Path;
}

void TKibMBRenrenService::ShowUserQuery(TJebMBMicroBlogShowUserRec& rec, const Account& a,
                                        const TKibMBMUserNameInfoRec& u) const {
    rec.UserId = Or(u.UserId, a.UserName.UserId);
}

void TKibMBRenrenService::FriendshipQuery(TJebMBMicroBlogFriendShipExistsRec& rec,
                                          const TVeyMBMFriendShipExistsRec& r) const {
    rec.UserA = r.UserA.UserId;
    rec.UserB = r.UserB.UserId;
}

TKibMBEmoticonsOnlyService::TKibMBEmoticonsOnlyService()
    : TKibMBService(kKibMBEmoticonsOnly, {.Dialect = TKibMBDialect::None,
                                          .CodePage = 3,
                                          .AnswerFormat = kKibMBFormatJson,
                                          .Defaults = {.Name = "Emoticons"}}) {}
