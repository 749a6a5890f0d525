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
        ds.FieldByName(QStringLiteral("TypeDescription"))
            .SetAsString(ds.FieldByName(QStringLiteral("Type")).AsInteger() == 1
                             ? QStringLiteral("TrackBack")
                             : QStringLiteral("Pingback"));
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
    const QString url = Server.PingURL.trimmed();
    const QString permalink = Server.BlogPermalink.trimmed();
    TClientDataSet& t = cdsArticlePingServer;
    for (int row = 0; row < t.RecordCount(); ++row) {
        if (t.ValueAt(row, t.FieldIndex(QStringLiteral("Id"))).toInt() == Server.Id &&
            Server.Id != 0)
            continue;
        if (t.ValueAt(row, t.FieldIndex(QStringLiteral("Type"))).toInt() != Server.Type)
            continue;
        if (t.ValueAt(row, t.FieldIndex(QStringLiteral("PingURL")))
                .toString()
                .trimmed()
                .compare(url, Qt::CaseInsensitive) != 0)
            continue;
        if (Server.Type == 1 || t.ValueAt(row, t.FieldIndex(QStringLiteral("BlogPermalink")))
                                        .toString()
                                        .trimmed()
                                        .compare(permalink, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool TdmArticlePingServer::SaveServer(const TVeyArticlePingServerInfoRec& Server) {
    if (IsDuplicate(Server))
        return false;
    TClientDataSet& c = cdsArticlePingServerProcess;
    if (Server.Id != 0 && c.Locate(QStringLiteral("Id"), Server.Id)) {
        c.Edit();
    } else {
        c.Append();
        c.FieldByName(QStringLiteral("Id")).SetAsInteger(Server.Id != 0 ? Server.Id : NewId());
    }
    c.FieldByName(QStringLiteral("Type")).SetAsInteger(Server.Type);
    c.FieldByName(QStringLiteral("PingURL")).SetAsString(Server.PingURL);
    c.FieldByName(QStringLiteral("BlogPermalink"))
        .SetAsString(Server.Type == 1 ? QString() : Server.BlogPermalink);
    c.Post();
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
    Servers.clear();
    TClientDataSet& t = cdsArticlePingServer;
    if (t.State() != TDataSetState::Browse)
        t.Post();
    for (int row = 0; row < t.RecordCount(); ++row) {
        TVeyArticlePingServerInfoRec s;
        s.Id = t.ValueAt(row, t.FieldIndex(QStringLiteral("Id"))).toInt();
        s.PingURL = t.ValueAt(row, t.FieldIndex(QStringLiteral("PingURL"))).toString();
        s.BlogPermalink = t.ValueAt(row, t.FieldIndex(QStringLiteral("BlogPermalink"))).toString();
        s.Type = static_cast<uint8_t>(t.ValueAt(row, t.FieldIndex(QStringLiteral("Type"))).toInt());
        Servers.append(s);
    }
}

void TdmArticlePingServer::LoadServers(int32_t ArticleId,
                                       const TVeyArticlePingServerInfoArray& Servers) {
    articleId_ = ArticleId;
    for (const TVeyArticlePingServerInfoRec& s : Servers) {
        if (!SaveServer(s))
            qCDebug(lcCore) << "a ping target of article" << ArticleId << "is there twice";
    }
}
