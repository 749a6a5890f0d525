#include "KibDataArticlePingServer.h"

#include "CoreLog.h"
#include "KibDataTavrickDB.h"

TdmArticlePingServer::TdmArticlePingServer() {
    TClientDataSet& t = cdsArticlePingServer;
    t.AddField(QStringLiteral("Id"), TFieldType::Integer);
    t.AddField(QStringLiteral("PingURL"), TFieldType::String);
    t.AddField(QStringLiteral("BlogPermalink"), TFieldType::String);
    t.AddField(QStringLiteral("Type"), TFieldType::Integer);
    t.AddField(QStringLiteral("TypeDescription"), TFieldType::String, 20, TFieldKind::Calculated);
    t.SetOnCalcFields([](TClientDataSet& ds) {
        const int type = ds.FieldByName(QStringLiteral("Type")).AsInteger();
        ds.FieldByName(QStringLiteral("TypeDescription"))
            .SetAsString(type == 0   ? QStringLiteral("Pingback")
                         : type == 1 ? QStringLiteral("TrackBack")
                                     : QString());
    });
    t.CreateDataSet();
    cdsArticlePingServerProcess.CloneCursor(t, true);
    NewId = [] {
        if (!dmTavrickDB())
            return int32_t{0};
        return static_cast<int32_t>(
            dmTavrickDB()
                ->NextId(QStringLiteral("JEB_GET_CVKDATP_ID"), QStringLiteral("CVKDATP_ID"))
                .toLongLong());
    };
}

bool TdmArticlePingServer::IsDuplicate(const TVeyArticlePingServerInfoRec& Server) {
    if (Server.Type != 0 && Server.Type != 1)
        return false;
    TClientDataSet& t = cdsArticlePingServer;
    const int id = t.FieldIndex(QStringLiteral("Id"));
    const int type = t.FieldIndex(QStringLiteral("Type"));
    const int url = t.FieldIndex(QStringLiteral("PingURL"));
    const int permalink = t.FieldIndex(QStringLiteral("BlogPermalink"));
    // A target saved under its own id is not its own duplicate.
    const auto other = [&](int row) {
        return Server.Id == 0 || t.ValueAt(row, id).toInt() != Server.Id;
    };
    const auto sameUrl = [&](int row) { return t.ValueAt(row, url).toString() == Server.PingURL; };
    int found = -1;
    if (Server.Type == 1) {
        for (int row = 0; row < t.RecordCount() && found < 0; ++row)
            if (other(row) && sameUrl(row))
                found = row;
    } else {
        // Several posts of one blog share its Pingback address; the
        // permalink tells them apart.
        for (int row = 0; row < t.RecordCount(); ++row)
            if (other(row) && t.ValueAt(row, permalink).toString() == Server.BlogPermalink)
                return false;
        for (int row = 0; row < t.RecordCount() && found < 0; ++row)
            if (other(row) && sameUrl(row) && t.ValueAt(row, type).toInt() != Server.Type)
                found = row;
    }
    if (found < 0)
        return false;
    t.GotoBookmark(t.BookmarkAt(found));
    return true;
}

bool TdmArticlePingServer::SaveServer(const TVeyArticlePingServerInfoRec& Server) {
    if (IsDuplicate(Server))
        return false;
    TClientDataSet& c = cdsArticlePingServerProcess;
    // An id the rows do not hold yet is a stored target being loaded.
    if (Server.Id != 0 && c.Locate(QStringLiteral("Id"), Server.Id)) {
        c.Edit();
    } else {
        c.Append();
        c.FieldByName(QStringLiteral("Id")).SetAsInteger(Server.Id != 0 ? Server.Id : NewId());
    }
    c.FieldByName(QStringLiteral("Type")).SetAsInteger(Server.Type);
    c.FieldByName(QStringLiteral("PingURL")).SetAsString(Server.PingURL);
    c.FieldByName(QStringLiteral("BlogPermalink")).SetAsString(Server.BlogPermalink);
    c.Post();
    modified_ = true;
    return true;
}

void TdmArticlePingServer::GetFocusedServer(TVeyArticlePingServerInfoRec& Server) {
    Server = {};
    TClientDataSet& t = cdsArticlePingServer;
    if (t.IsEmpty())
        return;
    Server.Id = t.FieldByName(QStringLiteral("Id")).AsInteger();
    Server.PingURL = t.FieldByName(QStringLiteral("PingURL")).AsString();
    Server.BlogPermalink = t.FieldByName(QStringLiteral("BlogPermalink")).AsString();
    Server.Type = static_cast<uint8_t>(t.FieldByName(QStringLiteral("Type")).AsInteger());
}

void TdmArticlePingServer::DeleteFocused() {
    if (!cdsArticlePingServer.IsEmpty())
        cdsArticlePingServer.Delete();
}

void TdmArticlePingServer::GetServers(TVeyArticlePingServerInfoArray& Servers) {
    TClientDataSet& t = cdsArticlePingServer;
    if (t.State() == TDataSetState::Edit || t.State() == TDataSetState::Insert)
        t.Post();
    const int id = t.FieldIndex(QStringLiteral("Id"));
    const int url = t.FieldIndex(QStringLiteral("PingURL"));
    const int permalink = t.FieldIndex(QStringLiteral("BlogPermalink"));
    const int type = t.FieldIndex(QStringLiteral("Type"));
    for (int row = 0; row < t.RecordCount(); ++row) {
        TVeyArticlePingServerInfoRec s;
        s.Id = t.ValueAt(row, id).toInt();
        s.PingURL = t.ValueAt(row, url).toString();
        s.BlogPermalink = t.ValueAt(row, permalink).toString();
        s.Type = static_cast<uint8_t>(t.ValueAt(row, type).toInt());
        Servers.append(s);
    }
}

void TdmArticlePingServer::LoadServers(int32_t ArticleId,
                                       const TVeyArticlePingServerInfoArray& Servers) {
    articleId_ = ArticleId;
    cdsArticlePingServer.DisableControls();
    try {
        for (const TVeyArticlePingServerInfoRec& s : Servers) {
            if (!SaveServer(s))
                qCDebug(lcCore) << "a ping target of article" << ArticleId << "is there twice";
        }
    } catch (...) {
        cdsArticlePingServer.EnableControls();
        throw;
    }
    cdsArticlePingServer.EnableControls();
}
