/*
 * Words what a tool did, or why it failed, as one short line for the transcript. The lookups
 * expect the short tool name, without the server's prefix, as applyToolResult() passes it after
 * shortToolName(). Activity lines take details such as a query, file name or host from the input
 * and fall back to a plainer sentence when these are absent. Failure lines join a title chosen by
 * the tool with the error text cut down to what a reader needs. Tools without a wording of their
 * own still get a general line.
 */
#include "ConversationModel.h"

#include "WenloKit/Support/Localization.h"
#include "WenloKit/Support/Text.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace wenlo {

namespace {

// A member counts only when it holds a string.
std::optional<QString> stringMember(const JSONValue &value, const QString &key)
{
    const std::optional<JSONValue> member = value.member(key);
    return member ? member->stringValue() : std::nullopt;
}

// An empty query is treated as a missing one; otherwise the line would show a pair of empty
// quotes.
std::optional<QString> nonEmptyMember(const JSONValue &value, const QString &key)
{
    std::optional<QString> text = stringMember(value, key);
    if (text && text->isEmpty())
        return std::nullopt;
    return text;
}

QString spaced(QString type)
{
    // For example, "job_role" becomes "job role".
    return type.replace(u'_', u' ');
}

// The file's name: the last component of the path.
QString lastPathComponent(QString path)
{
    // The size check keeps the root path: "/a/b/" loses its last slash, while "/" stays as it is.
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    if (path == u"/")
        return path;
    // Without any slash lastIndexOf() gives -1, so mid(0) returns the whole name; "/a/b" gives
    // "b".
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString activity(const QString &name, const JSONValue &input)
{
    if (name == u"get_overview")
        return KitText::tr("Checked what Wenlo knows");
    if (name == u"list_types")
        return KitText::tr("Looked up entry types");
    // The query wins over the type when both are given; with neither, the general sentence is
    // used.
    if (name == u"search_canon") {
        if (const auto query = nonEmptyMember(input, u"query"_s))
            return KitText::tr("Searched for “%1”").arg(*query);
        if (const auto type = stringMember(input, u"type"_s))
            return KitText::tr("Looked through %1 entries").arg(spaced(*type));
        return KitText::tr("Searched company knowledge");
    }
    if (name == u"get_entry")
        return KitText::tr("Read an entry");
    if (name == u"get_drafting_guide") {
        if (const auto type = stringMember(input, u"type"_s))
            return KitText::tr("Read how to write %1 entries").arg(spaced(*type));
        return KitText::tr("Read a drafting guide");
    }
    if (name == u"list_dismissed_drafts")
        return KitText::tr("Checked drafts set aside before");
    if (name == u"list_open_questions")
        return KitText::tr("Checked open questions");
    // applyToolResult() comes here only when the result held no draft ID, hence "Tried"; a draft
    // that was made shows as a card.
    if (name == u"propose_draft")
        return KitText::tr("Tried to draft an entry");
    if (name == u"propose_email")
        return KitText::tr("Wrote an email");
    if (name == u"search_my_email") {
        if (const auto query = nonEmptyMember(input, u"query"_s))
            return KitText::tr("Searched your email for “%1”").arg(*query);
        return KitText::tr("Searched your email");
    }
    if (name == u"read_email_thread")
        return KitText::tr("Read an email thread");
    // From applyToolResult() this is reached only when the input held no question text.
    if (name == u"raise_open_question")
        return KitText::tr("Tried to record an open question");
    if (name == u"list_new_documents")
        return KitText::tr("Checked new documents from your tools");
    if (name == u"list_changed_sources")
        return KitText::tr("Checked which documents changed");
    if (name == u"get_document")
        return KitText::tr("Read a document");
    if (name == u"search_documents") {
        if (const auto query = nonEmptyMember(input, u"query"_s))
            return KitText::tr("Searched documents for “%1”").arg(*query);
        return KitText::tr("Searched documents");
    }
    if (name == u"mark_document_reviewed") {
        // A missing status is unequal to any string, so it gives the second sentence.
        if (stringMember(input, u"status"_s) == u"ignored"_s)
            return KitText::tr("Set aside a document with nothing new");
        return KitText::tr("Marked a document as drafted");
    }
    if (name == u"list_object_types")
        return KitText::tr("Checked what business data there is");
    if (name == u"find_objects") {
        if (const auto query = nonEmptyMember(input, u"query"_s))
            return KitText::tr("Looked up “%1”").arg(*query);
        // A missing type is passed on as such; objectTypePhrase() has a phrase for it.
        return KitText::tr("Looked through %1").arg(ConversationModel::objectTypePhrase(stringMember(input, u"type"_s)));
    }
    if (name == u"get_object")
        return KitText::tr("Read details from your systems");
    if (name == u"query_metric")
        return KitText::tr("Calculated a metric");
    if (name == u"propose_match")
        return KitText::tr("Suggested that two records are the same");
    if (name == u"propose_relation")
        return KitText::tr("Suggested a relation");
    if (name == u"Read") {
        // Only the file's name is shown, so the folders of the path stay out of the line.
        if (const auto path = stringMember(input, u"file_path"_s))
            return KitText::tr("Read %1").arg(lastPathComponent(*path));
        return KitText::tr("Read a file");
    }
    if (name == u"WebSearch") {
        if (const auto query = nonEmptyMember(input, u"query"_s))
            return KitText::tr("Searched the web for “%1”").arg(*query);
        return KitText::tr("Searched the web");
    }
    if (name == u"read_web_page") {
        if (const auto address = stringMember(input, u"url"_s)) {
            const QUrl url(*address, QUrl::StrictMode);
            // An invalid address, or one without a host such as "page.html", gives the general
            // sentence. FullyEncoded turns a host with non-ASCII letters into its ASCII form.
            const QString host = url.isValid() ? url.host(QUrl::FullyEncoded) : QString();
            if (!host.isEmpty())
                return KitText::tr("Read a page on %1").arg(host);
        }
        return KitText::tr("Read a web page");
    }
    // Any other tool is named as it stands, so a tool added later still gets a line.
    return KitText::tr("Used %1").arg(name);
}

QString failureTitle(const QString &name)
{
    if (name == u"propose_draft")
        return KitText::tr("Couldn't draft an entry");
    if (name == u"propose_email")
        return KitText::tr("Couldn't write the email");
    if (name == u"raise_open_question")
        return KitText::tr("Couldn't record an open question");
    if (name == u"record_answer")
        return KitText::tr("Couldn't record the answer");
    if (name == u"assign_open_question")
        return KitText::tr("Couldn't assign the question");
    if (name == u"get_document" || name == u"search_documents" || name == u"list_new_documents"
        || name == u"list_changed_sources")
        return KitText::tr("Couldn't read documents");
    if (name == u"read_web_page")
        return KitText::tr("Couldn't read the page");
    if (name == u"get_drafting_guide" || name == u"list_types")
        return KitText::tr("Couldn't look up the entry type");
    if (name == u"get_entry" || name == u"search_canon")
        return KitText::tr("Couldn't read the entry");
    if (name == u"WebSearch")
        return KitText::tr("Couldn't search the web");
    if (name == u"Read")
        return KitText::tr("Couldn't read a file");
    // Tools with no title above, such as find_objects, end here; toolFailureText() still adds the
    // detail.
    return KitText::tr("A step didn't work");
}

// The error text reduced to what a reader needs.
QString failureDetail(const QString &errorText)
{
    static const QString open = u"<tool_use_error>"_s;
    static const QString close = u"</tool_use_error>"_s;
    QString detail = errorText.trimmed();
    // Text before the opening tag is dropped; without a closing tag the rest is kept to the end.
    if (const qsizetype start = detail.indexOf(open); start >= 0) {
        detail = detail.mid(start + open.size());
        if (const qsizetype end = detail.indexOf(close); end >= 0)
            detail.truncate(end);
        detail = detail.trimmed();
    }
    // The prefixes are tried once each in this order: "Error: Invalid input: x" becomes "x", while
    // "Invalid input: Error: x" keeps "Error: x".
    for (const QString &prefix : {u"Error: "_s, u"Invalid input: "_s, u"Invalid arguments: "_s}) {
        if (detail.startsWith(prefix))
            detail.remove(0, prefix.size());
    }
    // Both removals take out every occurrence, wherever it stands. "No title. Fix these and try
    // again." becomes "No title."
    detail.remove(u" Fix these and try again."_s);
    detail.remove(u"fields."_s);
    constexpr qsizetype limit = 180;
    // A detail of 200 characters becomes its first 179 and an ellipsis, 180 in all.
    if (characterCount(detail) > limit)
        detail = leftCharacters(detail, limit - 1) + u'…';
    return detail;
}

} // namespace

QString ConversationModel::shortToolName(const QString &name)
{
    static const QString prefix = u"mcp__wenlo__"_s;
    // "mcp__wenlo__get_entry" becomes "get_entry"; names without the prefix, such as Read or
    // WebSearch, pass unchanged.
    return name.startsWith(prefix) ? name.mid(prefix.size()) : name;
}

QString ConversationModel::toolActivityText(const QString &toolName, const JSONValue &input)
{
    return activity(toolName, input);
}

QString ConversationModel::toolFailureText(const QString &toolName, const QString &errorText)
{
    const QString title = failureTitle(toolName);
    const QString detail = failureDetail(errorText);
    if (detail.isEmpty())
        return title;
    // Both texts go in through one arg() call, so a percent sign and digit inside either of them
    // is not taken for a placeholder.
    return KitText::tr("%1: %2").arg(title, detail);
}

QString ConversationModel::objectTypePhrase(const std::optional<QString> &type)
{
    if (!type)
        return KitText::tr("your business data");
    if (*type == u"party")
        return KitText::tr("customers and contacts");
    if (*type == u"invoice")
        return KitText::tr("invoices");
    if (*type == u"order")
        return KitText::tr("orders");
    if (*type == u"product" || *type == u"sku")
        return KitText::tr("products");
    // A type without its own phrase gets its underscores replaced and an "s" added:
    // "support_ticket" gives "support tickets".
    return spaced(*type) + u's';
}

std::optional<QUuid> ConversationModel::draftIDFromResult(const QString &text)
{
    // Text that doesn't decode, a missing draft_id, or one that isn't a UUID gives no ID, and
    // applyToolResult() then writes a plain activity line instead of a card.
    const std::optional<JSONValue> result = JSONValue::decode(QStringView(text));
    const std::optional<QString> id = result ? stringMember(*result, u"draft_id"_s) : std::nullopt;
    return id ? parseUuid(*id) : std::nullopt;
}

} // namespace wenlo
