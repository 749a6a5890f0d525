/*
 * Holds the places an article has been sent to as a tree of accounts, blogs, posts or pages, and
 * ping nodes, and tracks the state of each. State changes come in by blog id, find or create the
 * node under that blog, and are written through a cloned cursor, so the focused row of the main
 * table is left to the user. The title and image of a node are worked out from its state. Actions
 * on the focused node read it into a record first, then open its link, show an error, ask for
 * publishing or start a deletion. Changes to the set of rows end by reporting the new row count.
 */
#include "KibDataBlogArchive.h"

#include "CoreLog.h"
#include "JovDesktopAlert.h"
#include "KibDataBloggingDB.h"
#include "KibDataImages.h"
#include "KibDataMyArticle.h"
#include "KibDataTavrickDB.h"
#include "KibDlgDeleteBlogConfirmation.h"
#include "KibLibDlg.h"
#include "KibPublishRecords.h"
#include "LannixBlogPostIntf.h"
#include "dmApplicationMain.h"

#include <QDesktopServices>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QSet>
#include <QUrl>
#include <cmath>

namespace {

const QString kId = QStringLiteral("Id");
const QString kPid = QStringLiteral("Pid");
const QString kDraftName = QStringLiteral("[Double click to publish this draft]");
const QString kUnable = QStringLiteral("Unable to publish post");

// A brief text "Timeout" gives "Unable to publish post: Timeout".
QString FailedTitle(const QString& brief) {
    return QStringLiteral("%1: %2").arg(kUnable, brief);
}

// The post is on the blog in these states: published, or a later edit or
// deletion of it runs, failed or was called off.
bool IsOnBlog(int state) {
    switch (state) {
        case ArchiveState::Published:
        case ArchiveState::PublishedNow:
        case ArchiveState::Updated:
        case ArchiveState::Updating:
        case ArchiveState::UpdateFailed:
        case ArchiveState::UpdateIncomplete:
        case ArchiveState::UpdateRemoved:
        case ArchiveState::Deleting:
        case ArchiveState::DeleteFailed:
        case ArchiveState::DeleteRemoved:
        case ArchiveState::DeleteCancelled:
            return true;
        default:
            return false;
    }
}

QString ScheduleText(const QVariant& time) {
    const QDateTime when = QDateTimeFromDateTime(time.toDouble());
    return QStringLiteral("Time to publish: %1")
        .arg(QLocale().toString(when, QLocale::ShortFormat));
}

}  // namespace

// Fields come first, then the data set, then the calculation handler and the index that sorts on a
// calculated field. The clone is opened last and shares the finished table.
TdmBlogArchive::TdmBlogArchive() {
    TClientDataSet& t = cdsBlogArchive;
    t.AddField(kId, TFieldType::Integer);
    t.AddField(kPid, TFieldType::Integer);
    t.AddField(QStringLiteral("State"), TFieldType::Integer);
    t.AddField(QStringLiteral("NodeTitle2"), TFieldType::Blob, 0, TFieldKind::InternalCalc);
    t.AddField(QStringLiteral("NodeTitle"), TFieldType::String, 500, TFieldKind::InternalCalc);
    t.AddField(QStringLiteral("ValueName"), TFieldType::String, 500);
    t.AddField(QStringLiteral("ValueLink"), TFieldType::String, 500);
    t.AddField(QStringLiteral("TaskType"), TFieldType::Integer);
    t.AddField(QStringLiteral("Tag"), TFieldType::Integer);
    t.AddField(QStringLiteral("IsDraft"), TFieldType::Boolean);
    t.AddField(QStringLiteral("AccountImageIndex"), TFieldType::Integer);
    t.AddField(QStringLiteral("BriefErrorMessage"), TFieldType::String, 200);
    t.AddField(QStringLiteral("DetailedErrorMessage"), TFieldType::String);
    t.AddField(QStringLiteral("ScheduleTime"), TFieldType::DateTime);
    // The node image, worked out with the title so that the tree needs one
    // field for it.
    t.AddField(QStringLiteral("NodeImage"), TFieldType::Integer, 0, TFieldKind::InternalCalc);
    t.CreateDataSet();
    t.SetTableOnCalcFields([this](TClientDataSet& ds) { CalcFields(ds); });
    // Siblings sort by kind and then by shown title. The title depends on State, so a change of
    // state can move a row to another position.
    t.AddIndex(QStringLiteral("ByKindAndTitle"), QStringLiteral("TaskType;NodeTitle"));
    t.SetIndexName(QStringLiteral("ByKindAndTitle"));
    cdsBlogArchiveClone.CloneCursor(cdsBlogArchive, true);
    if (dmMyArticle())
        controller_ = dmMyArticle()->CreateBlogListController();
}

// Hands the controller back to the module that created it, if that module still exists.
TdmBlogArchive::~TdmBlogArchive() {
    if (controller_ && dmMyArticle())
        dmMyArticle()->RemoveBlogListController(controller_);
}

// Sorts states into menu groups: 0 for a post that is on the blog, 1 for work in progress or
// waiting, 2 for a failed first publish, 3 for a failed or cancelled change to an existing post.
// The ping states and the three "removed" states have no menu.
int TdmBlogArchive::MenuKindOfState(int state) {
    switch (state) {
        case ArchiveState::Published:
        case ArchiveState::PublishedNow:
        case ArchiveState::Updated:
            return 0;
        case ArchiveState::Publishing:
        case ArchiveState::Updating:
        case ArchiveState::Deleting:
        // A scheduled post waits in the job list like one in progress, and
        // that menu offers what can be done with it: cancel.
        case ArchiveState::Scheduled:
            return 1;
        case ArchiveState::PublishFailed:
        case ArchiveState::PublishIncomplete:
        case ArchiveState::PublishCancelled:
            return 2;
        case ArchiveState::UpdateFailed:
        case ArchiveState::UpdateIncomplete:
        case ArchiveState::DeleteFailed:
        case ArchiveState::DeleteCancelled:
            return 3;
        default:
            return kArchiveMenuNone;
    }
}

// The draft flag matters just for the three finished states, where a draft gets 87. Otherwise an
// earlier publication shows 31 and a fresh one or an update shows 79. An unknown state gives -1,
// no image.
int TdmBlogArchive::ImageOfState(int state, bool isDraft) {
    switch (state) {
        case ArchiveState::Published:
            return isDraft ? 87 : 31;
        case ArchiveState::PublishedNow:
        case ArchiveState::Updated:
            return isDraft ? 87 : 79;
        case ArchiveState::PublishFailed:
        case ArchiveState::PublishCancelled:
        case ArchiveState::UpdateFailed:
        case ArchiveState::DeleteFailed:
        case ArchiveState::DeleteCancelled:
            return 80;
        case ArchiveState::PublishIncomplete:
        case ArchiveState::UpdateIncomplete:
        case ArchiveState::PingsWaiting:
            return 88;
        case ArchiveState::PingsSent:
            return 79;
        case ArchiveState::Scheduled:
            return 98;
        case ArchiveState::Publishing:
        case ArchiveState::PublishRemoved:
        case ArchiveState::Updating:
        case ArchiveState::UpdateRemoved:
        case ArchiveState::Deleting:
        case ArchiveState::DeleteRemoved:
        case ArchiveState::PingsSending:
            return 53;
        default:
            return -1;
    }
}

// Fills NodeTitle and NodeImage from the stored fields of a row. The title follows the state for
// every kind of row; the image follows it just for rows that are neither account nor blog.
void TdmBlogArchive::CalcFields(TClientDataSet& ds) {
    const int state = ds.FieldByName(QStringLiteral("State")).AsInteger();
    const int kind = ds.FieldByName(QStringLiteral("TaskType")).AsInteger();
    const int32_t id = ds.FieldByName(kId).AsInteger();
    const bool draft = ds.FieldByName(QStringLiteral("IsDraft")).AsBoolean();
    const QString name = ds.FieldByName(QStringLiteral("ValueName")).AsString();
    const QString link = ds.FieldByName(QStringLiteral("ValueLink")).AsString();
    const QString brief = ds.FieldByName(QStringLiteral("BriefErrorMessage")).AsString();
    QString title;
    switch (state) {
        case ArchiveState::Published:
        case ArchiveState::PublishedNow:
        case ArchiveState::Updated:
            // Nodes made here for a new post have negative ids and no name of their own, so they
            // show their link. With id 15 the name is shown, with id -3 the link; a draft shows
            // its name in both cases.
            title = (id > 0 || draft) ? name : link;
            // A blog that gave no address: the entry's title names its post.
            if (title.isEmpty() && id < 0 && GetArticleTitle)
                GetArticleTitle(title);
            break;
        case ArchiveState::Publishing:
        case ArchiveState::Updating:
            title = QStringLiteral("Publishing...");
            break;
        case ArchiveState::Deleting:
            title = QStringLiteral("Deleting...");
            break;
        case ArchiveState::PublishFailed:
        case ArchiveState::PublishCancelled:
        case ArchiveState::UpdateFailed:
        case ArchiveState::DeleteCancelled:
            title = FailedTitle(brief);
            break;
        case ArchiveState::PublishIncomplete:
        case ArchiveState::UpdateIncomplete:
            title = QStringLiteral("Incomplete Task");
            break;
        case ArchiveState::PublishRemoved:
        case ArchiveState::UpdateRemoved:
        case ArchiveState::DeleteFailed:
        case ArchiveState::DeleteRemoved:
            title = brief;
            break;
        case ArchiveState::PingsWaiting:
        case ArchiveState::PingsSent:
        case ArchiveState::PingsSending:
            title = name;
            break;
        case ArchiveState::Scheduled:
            title = ScheduleText(ds.FieldByName(QStringLiteral("ScheduleTime")).Value());
            break;
        default:
            title = name;
            break;
    }
    ds.FieldByName(QStringLiteral("NodeTitle")).SetAsString(title);
    // Accounts bring their own image and blogs share one, so the state of 0 written to those rows
    // does not affect their picture.
    int image = -1;
    if (kind == ArchiveNode::Account)
        image = ds.FieldByName(QStringLiteral("AccountImageIndex")).AsInteger();
    else if (kind == ArchiveNode::Blog)
        image = 151;
    else
        image = ImageOfState(state, draft);
    ds.FieldByName(QStringLiteral("NodeImage")).SetAsInteger(image);
}

// Moves the clone's cursor and leaves the focus of the main table alone. Callers read, edit or
// delete the row it stops on, so no other lookup may come between the Locate and that use.
bool TdmBlogArchive::Locate(int32_t Id) {
    return cdsBlogArchiveClone.Locate(kId, Id);
}

void TdmBlogArchive::RaiseCount() {
    if (OnCountChanged)
        OnCountChanged(cdsBlogArchive.RecordCount());
}

// Makes sure the blog row and the account row above it exist before a node is hung under the blog.
// A blog already present ends the work at once. The account is added before the blog; if its
// details cannot be read, neither row is added.
void TdmBlogArchive::EnsureParents(int32_t BlogId) {
    if (Locate(BlogId) || !controller_)
        return;
    const int32_t accountId = controller_->GetAccountIdOfNode(BlogId);
    if (!Locate(accountId)) {
        TJovBlogAccountInfoRec account;
        if (!controller_->GetAccountInfo(accountId, account))
            return;
        TClientDataSet& c = cdsBlogArchiveClone;
        c.Append();
        c.FieldByName(kId).SetAsInteger(accountId);
        c.FieldByName(kPid).SetAsInteger(0);
        c.FieldByName(QStringLiteral("TaskType")).SetAsInteger(ArchiveNode::Account);
        c.FieldByName(QStringLiteral("ValueName")).SetAsString(account.Name);
        c.FieldByName(QStringLiteral("ValueLink")).SetAsString(account.Permalink);
        c.FieldByName(QStringLiteral("AccountImageIndex")).SetAsInteger(account.BlogListIconIndex);
        c.FieldByName(QStringLiteral("State")).SetAsInteger(0);
        c.FieldByName(QStringLiteral("IsDraft")).SetAsBoolean(false);
        c.Post();
    }
    // Name and link stay empty when dmMyArticle is absent; the blog row is still added so that its
    // posts have a parent.
    QString name;
    QString link;
    if (dmMyArticle()) {
        dmMyArticle()->GetNodeName(BlogId, name);
        dmMyArticle()->GetNodePermalink(BlogId, link);
    }
    TClientDataSet& c = cdsBlogArchiveClone;
    c.Append();
    c.FieldByName(kId).SetAsInteger(BlogId);
    c.FieldByName(kPid).SetAsInteger(accountId);
    c.FieldByName(QStringLiteral("TaskType")).SetAsInteger(ArchiveNode::Blog);
    c.FieldByName(QStringLiteral("ValueName")).SetAsString(name);
    c.FieldByName(QStringLiteral("ValueLink")).SetAsString(link);
    c.FieldByName(QStringLiteral("State")).SetAsInteger(0);
    c.FieldByName(QStringLiteral("IsDraft")).SetAsBoolean(false);
    c.Post();
}

// Writes one node through the clone. For an existing node the caller must have put the cursor on
// its row already, since Edit works on the current row.
void TdmBlogArchive::WriteNode(const TVeyBlogArchiveRec& Node, bool IsNew,
                               const QString& ParentLink) {
    TClientDataSet& c = cdsBlogArchiveClone;
    const bool draftPost = Node.TaskType == ArchiveNode::Post && Node.IsDraft;
    // Id, parent, kind and tag are set at creation and not touched by updates. A page node
    // therefore stays a page even when SetPostStateEx passes a record marked as a post.
    if (IsNew) {
        c.Append();
        c.FieldByName(kId).SetAsInteger(Node.Id);
        c.FieldByName(kPid).SetAsInteger(Node.Pid);
        c.FieldByName(QStringLiteral("TaskType")).SetAsInteger(Node.TaskType);
        c.FieldByName(QStringLiteral("Tag")).SetAsInteger(Node.Tag);
        if (Node.TaskType == ArchiveNode::Account)
            c.FieldByName(QStringLiteral("AccountImageIndex")).SetAsInteger(Node.AccountImageIndex);
    } else {
        c.Edit();
    }
    c.FieldByName(QStringLiteral("IsDraft")).SetAsBoolean(Node.IsDraft);
    // An unpublished draft has no address, so it shows the fixed prompt as its name and borrows
    // the link of its blog.
    if (draftPost) {
        c.FieldByName(QStringLiteral("ValueName")).SetAsString(kDraftName);
        c.FieldByName(QStringLiteral("ValueLink")).SetAsString(ParentLink);
    } else {
        c.FieldByName(QStringLiteral("ValueName")).SetAsString(Node.ValueName);
        // An empty link in an update keeps the stored one. DeleteFocused relies on this: it passes
        // no link, and the node can still be opened while the deletion runs or after it fails.
        if (IsNew || !Node.ValueLink.isEmpty())
            c.FieldByName(QStringLiteral("ValueLink")).SetAsString(Node.ValueLink);
    }
    c.FieldByName(QStringLiteral("State")).SetAsInteger(Node.State);
    // Stored as null when there is no time; GetFocusedNode turns null back into NoDateTime.
    c.FieldByName(QStringLiteral("ScheduleTime"))
        .SetValue(IsNoDateTime(Node.ScheduleTime) ? QVariant() : QVariant(Node.ScheduleTime));
    // Both error texts are replaced on each write, so an update with an empty error clears the
    // message of an earlier failure.
    c.FieldByName(QStringLiteral("BriefErrorMessage")).SetAsString(Node.Error.Message);
    c.FieldByName(QStringLiteral("DetailedErrorMessage")).SetAsString(Node.Error.Details);
    c.Post();
}

// Inserts or updates by node id: parents first, then the parent's link, then the row itself. View
// updates are held back meanwhile and resumed on an exception too, which is then passed on without
// a count report.
void TdmBlogArchive::AddOrUpdateNode(const TVeyBlogArchiveRec& Node) {
    cdsBlogArchive.DisableControls();
    try {
        // Account and blog nodes come with their own data; kinds from Post upward need the rows
        // above them in place.
        if (Node.TaskType >= ArchiveNode::Post)
            EnsureParents(Node.BlogId);
        // The draft's link is its blog's, looked up before the cursor stops
        // on the row to write.
        const QString parentLink = GetNodeLink(Node.Pid);
        // This must be the last lookup before WriteNode, because it leaves the cursor on the row
        // to edit.
        const bool exists = Locate(Node.Id);
        WriteNode(Node, !exists, parentLink);
    } catch (...) {
        cdsBlogArchive.EnableControls();
        throw;
    }
    cdsBlogArchive.EnableControls();
    RaiseCount();
}

void TdmBlogArchive::AddNodes(const TVeyBlogArchiveArray& Nodes) {
    for (const TVeyBlogArchiveRec& node : Nodes)
        AddOrUpdateNode(node);
}

void TdmBlogArchive::Clear() {
    cdsBlogArchive.EmptyDataSet();
    RaiseCount();
}

bool TdmBlogArchive::IsEmpty() const {
    return cdsBlogArchive.IsEmpty();
}

// Deletes depth first. With account 5, blog 12 under it and post -3 under that, a call for 5
// deletes -3, then 12, then 5. The search restarts for each child because the recursive call has
// moved the cursor and removed rows.
void TdmBlogArchive::DeleteWithDescendants(int32_t Id) {
    while (cdsBlogArchiveClone.Locate(kPid, Id)) {
        const int32_t child = cdsBlogArchiveClone.FieldByName(kId).AsInteger();
        // A row that is its own parent would never end.
        if (child == Id) {
            cdsBlogArchiveClone.Delete();
            continue;
        }
        DeleteWithDescendants(child);
    }
    if (Locate(Id))
        cdsBlogArchiveClone.Delete();
}

// Removes a node with everything below it. An unknown id changes nothing, yet the count is still
// reported.
void TdmBlogArchive::RemoveNode(int32_t Id, bool DropEmptyParent) {
    cdsBlogArchive.DisableControls();
    if (Locate(Id)) {
        // The parent id has to be read now, as the row is gone after the next call.
        const int32_t parent = cdsBlogArchiveClone.FieldByName(kPid).AsInteger();
        DeleteWithDescendants(Id);
        // The parent goes too if no other row names it. An account with blogs 12 and 13 stays when
        // 12 is removed and goes when 13 follows. The check for 0 keeps top-level nodes out, and
        // the final Locate places the cursor for the delete.
        if (DropEmptyParent && parent != 0 && !cdsBlogArchiveClone.Locate(kPid, parent) &&
            Locate(parent))
            cdsBlogArchiveClone.Delete();
    }
    cdsBlogArchive.EnableControls();
    RaiseCount();
}

// Clears what the tree holds for a blog, and its account row too if that was the last blog there.
void TdmBlogArchive::RemoveBlogBranch(int32_t BlogId) {
    RemoveNode(BlogId, true);
    // A node whose blog the tree never held hangs at the top by itself.
    const int32_t post = FindChild(BlogId, ArchiveNode::Post);
    if (post != 0)
        RemoveNode(post, false);
    const int32_t page = FindChild(BlogId, ArchiveNode::Page);
    if (page != 0)
        RemoveNode(page, false);
    RemovePings(BlogId);
}

// Changes the state alone and keeps name, link, time and error text. An unknown id is ignored.
void TdmBlogArchive::SetNodeState(int32_t Id, uint8_t State) {
    if (!Locate(Id))
        return;
    cdsBlogArchiveClone.Edit();
    cdsBlogArchiveClone.FieldByName(QStringLiteral("State")).SetAsInteger(State);
    cdsBlogArchiveClone.Post();
}

// Collects the ids first and writes afterwards. A new state can change a title and so the sort
// order, which would shift row numbers during a single pass.
void TdmBlogArchive::SetChildrenState(int32_t ParentId, uint8_t State) {
    QList<int32_t> children;
    for (int row = 0; row < cdsBlogArchive.RecordCount(); ++row) {
        if (cdsBlogArchive.ValueAt(row, cdsBlogArchive.FieldIndex(kPid)).toInt() == ParentId)
            children.append(cdsBlogArchive.ValueAt(row, cdsBlogArchive.FieldIndex(kId)).toInt());
    }
    for (int32_t child : children)
        SetNodeState(child, State);
}

// Returns the first match in the table's current order, or 0 for none. Callers treat 0 as "not
// found", so no node may use 0 as its id.
int32_t TdmBlogArchive::FindChild(int32_t ParentId, uint8_t Kind) {
    const int pid = cdsBlogArchive.FieldIndex(kPid);
    const int kind = cdsBlogArchive.FieldIndex(QStringLiteral("TaskType"));
    const int id = cdsBlogArchive.FieldIndex(kId);
    for (int row = 0; row < cdsBlogArchive.RecordCount(); ++row) {
        if (cdsBlogArchive.ValueAt(row, pid).toInt() == ParentId &&
            cdsBlogArchive.ValueAt(row, kind).toInt() == Kind)
            return cdsBlogArchive.ValueAt(row, id).toInt();
    }
    return 0;
}

// Passes no schedule time and an empty error, so it also wipes a time or error left on the node by
// an earlier state.
void TdmBlogArchive::SetPostState(int32_t BlogId, uint8_t State, const QString& Link,
                                  bool IsDraft) {
    SetPostStateEx(BlogId, State, NoDateTime, {}, Link, IsDraft);
}

// Sets the state of the article's node under one blog, creating the node when there is none.
// Deleted is not stored as a state: it removes the branch instead.
void TdmBlogArchive::SetPostStateEx(int32_t BlogId, uint8_t State, TDateTime ScheduleTime,
                                    const TKibErrorInfoRec& Error, const QString& Link,
                                    bool IsDraft) {
    if (State == ArchiveState::Deleted) {
        RemoveBlogBranch(BlogId);
        return;
    }
    TVeyBlogArchiveRec node;
    // Looks for a post first and then a page, so a repeated call updates the same row instead of
    // adding a second one.
    node.Id = FindChild(BlogId, ArchiveNode::Post);
    if (node.Id == 0)
        node.Id = FindChild(BlogId, ArchiveNode::Page);
    // A new node gets a negative id, which also tells CalcFields to show its link instead of a
    // name.
    if (node.Id == 0)
        node.Id = NextNegativeId();
    node.Pid = BlogId;
    node.BlogId = BlogId;
    node.TaskType = ArchiveNode::Post;
    node.State = State;
    node.ScheduleTime = ScheduleTime;
    node.IsDraft = IsDraft;
    node.ValueLink = Link;
    node.Error = Error;
    AddOrUpdateNode(node);
}

void TdmBlogArchive::RemovePings(int32_t BlogId) {
    const int32_t pings = FindChild(BlogId, ArchiveNode::Pings);
    if (pings == 0)
        return;
    // The blog row stays even if the ping node was its last child.
    RemoveNode(pings, false);
}

// The sent and sending states change an existing ping node and ignore the list. With other states
// the old node is removed and, if the list has entries, a single waiting node is added for all of
// them.
void TdmBlogArchive::UpdatePings(int32_t BlogId, uint8_t PingState,
                                 const TKibArchivePingArray& Pings) {
    if (PingState == ArchiveState::PingsSent) {
        SetPingsSent(BlogId);
        return;
    }
    if (PingState == ArchiveState::PingsSending) {
        SetPingsSending(BlogId);
        return;
    }
    RemovePings(BlogId);
    if (Pings.isEmpty())
        return;
    TVeyBlogArchiveRec node;
    node.Id = FindChild(BlogId, ArchiveNode::Pings);
    if (node.Id == 0)
        node.Id = NextNegativeId();
    node.Pid = BlogId;
    node.BlogId = BlogId;
    node.TaskType = ArchiveNode::Pings;
    node.ValueName = QStringLiteral("Ping Service");
    node.State = ArchiveState::PingsWaiting;
    AddOrUpdateNode(node);
}

void TdmBlogArchive::SetPingsSent(int32_t BlogId) {
    const int32_t pings = FindChild(BlogId, ArchiveNode::Pings);
    if (pings != 0)
        SetNodeState(pings, ArchiveState::PingsSent);
}

// Marks the ping node and its direct children, whereas SetPingsSent changes the node alone.
void TdmBlogArchive::SetPingsSending(int32_t BlogId) {
    const int32_t pings = FindChild(BlogId, ArchiveNode::Pings);
    if (pings == 0)
        return;
    SetNodeState(pings, ArchiveState::PingsSending);
    SetChildrenState(pings, ArchiveState::PingsSending);
}

// Searches with the main table, so unlike Locate it moves the focus the user sees.
bool TdmBlogArchive::FocusNode(int32_t Id) {
    return cdsBlogArchive.Locate(kId, Id);
}

// Copies the focused row into a record that stays valid when the cursor moves. An empty table
// gives a default record.
void TdmBlogArchive::GetFocusedNode(TVeyBlogArchiveRec& Node) {
    Node = {};
    TClientDataSet& t = cdsBlogArchive;
    if (t.IsEmpty())
        return;
    Node.Id = t.FieldByName(kId).AsInteger();
    Node.Pid = t.FieldByName(kPid).AsInteger();
    Node.TaskType = static_cast<uint8_t>(t.FieldByName(QStringLiteral("TaskType")).AsInteger());
    // A blog row is its own blog; for a post, page or ping node the blog is the parent. Blog row
    // 12 and a post under it both give 12.
    Node.BlogId = Node.TaskType == ArchiveNode::Blog ? Node.Id : Node.Pid;
    Node.ValueName = t.FieldByName(QStringLiteral("ValueName")).AsString();
    Node.State = static_cast<uint8_t>(t.FieldByName(QStringLiteral("State")).AsInteger());
    const QVariant time = t.FieldByName(QStringLiteral("ScheduleTime")).Value();
    Node.ScheduleTime = time.isNull() ? NoDateTime : time.toDouble();
    Node.IsDraft = t.FieldByName(QStringLiteral("IsDraft")).AsBoolean();
    Node.ValueLink = t.FieldByName(QStringLiteral("ValueLink")).AsString();
    Node.Error.Message = t.FieldByName(QStringLiteral("BriefErrorMessage")).AsString();
    Node.Error.Details = t.FieldByName(QStringLiteral("DetailedErrorMessage")).AsString();
    Node.Tag = t.FieldByName(QStringLiteral("Tag")).AsInteger();
    if (Node.TaskType == ArchiveNode::Account)
        Node.AccountImageIndex = t.FieldByName(QStringLiteral("AccountImageIndex")).AsInteger();
}

QString TdmBlogArchive::GetNodeName(int32_t Id) {
    return Locate(Id) ? cdsBlogArchiveClone.FieldByName(QStringLiteral("ValueName")).AsString()
                      : QString();
}

// Moves the clone's cursor as a side effect, which is why AddOrUpdateNode calls it before its own
// Locate.
QString TdmBlogArchive::GetNodeLink(int32_t Id) {
    return Locate(Id) ? cdsBlogArchiveClone.FieldByName(QStringLiteral("ValueLink")).AsString()
                      : QString();
}

// Looks at the focused row's own link, without the fallback to the parent that Open uses.
bool TdmBlogArchive::HasLink() {
    return !cdsBlogArchive.IsEmpty() &&
           !cdsBlogArchive.FieldByName(QStringLiteral("ValueLink")).AsString().isEmpty();
}

void TdmBlogArchive::CopyLink() {
    if (cdsBlogArchive.IsEmpty() || !dmApplicationMain())
        return;
    dmApplicationMain()->CopyToClipboard(
        cdsBlogArchive.FieldByName(QStringLiteral("ValueLink")).AsString());
}

// A node without a link opens its parent's address, and nothing happens when both are empty. The
// OpenLink hook comes first, then the application module, then the desktop service.
void TdmBlogArchive::Open(const TVeyBlogArchiveRec& Node) {
    const QString link = Node.ValueLink.isEmpty() ? GetNodeLink(Node.Pid) : Node.ValueLink;
    if (link.isEmpty())
        return;
    if (OpenLink)
        OpenLink(link);
    else if (dmApplicationMain())
        dmApplicationMain()->ShellOpen(link, false);
    else
        QDesktopServices::openUrl(QUrl(link));
}

// Shows why a job failed; kind 0 is a failed publish, 1 a failed update and 2 a failed deletion.
// An answer of 1, from the hook or from the dialog, asks for the post to be published through
// OnPublishDraft with the parent's id, which is the blog.
void TdmBlogArchive::ShowDetails(const TVeyBlogArchiveRec& Node, int AlertKind) {
    QString title;
    if (GetArticleTitle)
        GetArticleTitle(title);
    const QString blogName = GetNodeName(Node.Pid);
    int answer = 0;
    if (ShowErrorDetails) {
        answer = ShowErrorDetails(AlertKind, Node, title, blogName);
    } else {
        TJovAlertInfoRec alert;
        alert.AlertKind = static_cast<uint8_t>(AlertKind);
        alert.Status.Success = false;
        alert.Status.Message = Node.Error.Message;
        alert.Status.Details = Node.Error.Details;
        alert.BlogItem.EntryTitle = title;
        alert.BlogItem.BlogId = Node.Pid;
        alert.BlogItem.BlogName = blogName;
        TfrmKibWizardAlertDetails details;
        // The dialog lives on the stack, so it must not free itself when it closes.
        details.SetFreeOnClose(false);
        if (dmImages()) {
            const QImage picture = dmImages()->cximgl32x32.Image(AlertKind == 2 ? 81 : 79);
            if (!picture.isNull())
                details.GetPicture()->setPixmap(QPixmap::fromImage(picture));
        }
        answer = details.LoadAlert(alert) ? 1 : 0;
    }
    if (answer == 1 && OnPublishDraft)
        OnPublishDraft(Node.Pid);
}

// Decides what a double click or similar does. The failed states are tested before the draft flag,
// so a draft whose publishing failed shows its error first. Other drafts ask to be published, and
// whatever remains opens its link.
void TdmBlogArchive::ActivateFocused() {
    TVeyBlogArchiveRec node;
    GetFocusedNode(node);
    if (cdsBlogArchive.IsEmpty())
        return;
    if (node.TaskType == ArchiveNode::Post) {
        switch (node.State) {
            case ArchiveState::PublishFailed:
                ShowDetails(node, 0);
                return;
            case ArchiveState::UpdateFailed:
                ShowDetails(node, 1);
                return;
            case ArchiveState::DeleteFailed:
                ShowDetails(node, 2);
                return;
            default:
                break;
        }
        if (node.IsDraft) {
            if (OnPublishDraft)
                OnPublishDraft(node.Pid);
            return;
        }
    }
    Open(node);
}

// Allows kinds from Blog to Page, which leaves out accounts, and refuses while a job on the node
// is running or has been removed.
bool TdmBlogArchive::CanDeleteFocused() {
    if (cdsBlogArchive.IsEmpty())
        return false;
    TVeyBlogArchiveRec node;
    GetFocusedNode(node);
    if (node.TaskType < ArchiveNode::Blog || node.TaskType > ArchiveNode::Page)
        return false;
    switch (node.State) {
        case ArchiveState::Publishing:
        case ArchiveState::PublishRemoved:
        case ArchiveState::Updating:
        case ArchiveState::UpdateRemoved:
        case ArchiveState::Deleting:
        case ArchiveState::DeleteRemoved:
            return false;
        default:
            return true;
    }
}

// Asks first, then either drops the local record or starts a deletion on the blog. Any answer
// other than IDYES leaves everything as it was.
void TdmBlogArchive::DeleteFocused() {
    if (!CanDeleteFocused())
        return;
    TVeyBlogArchiveRec node;
    GetFocusedNode(node);
    // Taken from the record, so it does not depend on where the focus moves while the dialog is
    // open.
    const int32_t blogId = node.BlogId;
    QString title;
    if (GetArticleTitle)
        GetArticleTitle(title);
    const QString message = QStringLiteral("Do you want to delete \"%1\"?").arg(title);
    bool archiveOnly = false;
    int answer = 0;
    if (AskDelete) {
        answer = AskDelete(message, archiveOnly);
    } else {
        TfrmKibDlgDeleteBlogConfirmation dialog;
        answer = dialog.Execute(message);
        archiveOnly = dialog.IsArchiveOnly();
    }
    if (answer != IDYES)
        return;
    // Deletes the stored post property and the branch without starting a job, so the post on the
    // blog is not touched. A missing blogging module is logged, and the branch is removed all the
    // same.
    if (archiveOnly) {
        if (dmBloggingDB())
            dmBloggingDB()->DeletePostProperty(articleId_, blogId);
        else
            qCWarning(lcCore) << "no blogging module to delete the post property of blog" << blogId;
        RemoveBlogBranch(blogId);
        return;
    }
    // The node is marked before the job is handed over, so a result reported during the call is
    // not overwritten by Deleting.
    SetPostState(blogId, ArchiveState::Deleting, QString(), false);
    Publishing().DeletePosts(articleId_, blogId);
}

// Writes the status to the store for the current article and leaves the tree as it is. Without a
// store it does nothing, and a failure is just logged.
void TdmBlogArchive::SetPostStatus(int32_t BlogId, int16_t Status) {
    if (!LannixRoot())
        return;
    IPtr<ILannixBlogPost> posts;
    LannixRoot()->GetBlogPost(posts.put());
    if (!posts)
        return;
    TJovExecResultRec result;
    posts->SetPostStatus(articleId_, BlogId, result, Status);
    if (result.Result != 0)
        qCDebug(lcCore) << "storing the post status failed:" << result.Error.ErrorMessage;
}

// In the default rounding mode nearbyint takes halves to the even number: 5 rows give 2.5 and so
// 2, while 7 rows give 3.5 and so 4.
int TdmBlogArchive::GetHalfRowCount() const {
    return static_cast<int>(std::nearbyint(cdsBlogArchive.RecordCount() / 2.0));
}

int TdmBlogArchive::PublishedBlogCount() {
    const int kindField = cdsBlogArchive.FieldIndex(QStringLiteral("TaskType"));
    const int stateField = cdsBlogArchive.FieldIndex(QStringLiteral("State"));
    const int pidField = cdsBlogArchive.FieldIndex(kPid);
    // A set, so that a blog holding both a post and a page counts once. Rows under blogs 12, 12
    // and 13 that are all on their blogs give 2.
    QSet<int32_t> blogs;
    for (int row = 0; row < cdsBlogArchive.RecordCount(); ++row) {
        const int kind = cdsBlogArchive.ValueAt(row, kindField).toInt();
        if ((kind == ArchiveNode::Post || kind == ArchiveNode::Page) &&
            IsOnBlog(cdsBlogArchive.ValueAt(row, stateField).toInt()))
            blogs.insert(cdsBlogArchive.ValueAt(row, pidField).toInt());
    }
    return static_cast<int>(blogs.size());
}
