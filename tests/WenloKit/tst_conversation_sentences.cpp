/*
 * Pins the exact wording that ConversationModel produces for tool calls, and the small parsers
 * next to it. The tables pair a tool name and its input or error text with the whole expected
 * sentence, so a changed word or space fails a row. Further tables cover the shortening of tool
 * names and the reading of a draft id from a tool's result. The last test repeats a few calls
 * under a Norwegian locale to separate translated wording from inserted values.
 */
#include "TestSupport.h"

#include "WenloKit/Conversation/ConversationModel.h"

#include <QTest>

using namespace wenlo;
using namespace wenlo::test;
using namespace Qt::StringLiterals;

namespace {

JSONValue json(const char *text)
{
    // The result is dereferenced unchecked, so the text must be valid JSON.
    return *JSONValue::decode(QByteArrayView(text));
}

} // namespace

class TestConversationSentences : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void activity_data();
    void activity();
    void failure_data();
    void failure();
    void shortNames_data();
    void shortNames();
    void draftIDs_data();
    void draftIDs();
    void norwegianKeepsInsertedValues();
};

void TestConversationSentences::activity_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<JSONValue>("input");
    QTest::addColumn<QString>("sentence");

    // A default-constructed value stands for a call that came without input.
    const JSONValue none;
    QTest::newRow("overview") << u"get_overview"_s << none << u"Checked what Wenlo knows"_s;
    QTest::newRow("search by query") << u"search_canon"_s << json(R"({"query":"pricing","type":"brand_guidelines"})")
                                     << u"Searched for “pricing”"_s;
    // An empty query counts as no query, so the type decides the sentence.
    QTest::newRow("search by type, empty query")
        << u"search_canon"_s << json(R"({"query":"","type":"brand_guidelines"})")
        << u"Looked through brand guidelines entries"_s;
    // An empty type is still inserted, which is why the expected text has two spaces in a row.
    QTest::newRow("search by empty type") << u"search_canon"_s << json(R"({"type":""})") << u"Looked through  entries"_s;
    // The query is used if it is a string; the number 12 is passed over and the general sentence
    // remains.
    QTest::newRow("search with a number") << u"search_canon"_s << json(R"({"query":12})")
                                          << u"Searched company knowledge"_s;
    QTest::newRow("search without input") << u"search_canon"_s << none << u"Searched company knowledge"_s;
    QTest::newRow("drafting guide") << u"get_drafting_guide"_s << json(R"({"type":"glossary_term"})")
                                    << u"Read how to write glossary term entries"_s;
    // The input here is an array, not an object, and is handled like a missing type.
    QTest::newRow("drafting guide, no type") << u"get_drafting_guide"_s << json("[]") << u"Read a drafting guide"_s;
    QTest::newRow("email search") << u"search_my_email"_s << json(R"({"query":"invoice"})")
                                  << u"Searched your email for “invoice”"_s;
    QTest::newRow("documents") << u"search_documents"_s << json(R"({"query":""})") << u"Searched documents"_s;
    QTest::newRow("set aside") << u"mark_document_reviewed"_s << json(R"({"status":"ignored"})")
                               << u"Set aside a document with nothing new"_s;
    // The status is compared with case, so "Ignored" does not match "ignored" and gets the same
    // sentence as no status.
    QTest::newRow("status in capitals") << u"mark_document_reviewed"_s << json(R"({"status":"Ignored"})")
                                        << u"Marked a document as drafted"_s;
    QTest::newRow("no status") << u"mark_document_reviewed"_s << none << u"Marked a document as drafted"_s;
    QTest::newRow("objects by query") << u"find_objects"_s << json(R"({"query":"espresso"})")
                                      << u"Looked up “espresso”"_s;
    // This type has a phrase of its own, as sku has below; customer and purchase_order get theirs
    // from the key, with underscores turned into spaces and an "s" added.
    QTest::newRow("parties") << u"find_objects"_s << json(R"({"type":"party"})")
                             << u"Looked through customers and contacts"_s;
    QTest::newRow("skus") << u"find_objects"_s << json(R"({"type":"sku"})") << u"Looked through products"_s;
    QTest::newRow("customers") << u"find_objects"_s << json(R"({"type":"customer"})") << u"Looked through customers"_s;
    QTest::newRow("purchase orders") << u"find_objects"_s << json(R"({"type":"purchase_order"})")
                                     << u"Looked through purchase orders"_s;
    QTest::newRow("all objects") << u"find_objects"_s << none << u"Looked through your business data"_s;
    // The sentence shows the last part of the path and leaves out the folders.
    QTest::newRow("read a file") << u"Read"_s << json(R"({"file_path":"/tmp/work/report.pdf"})")
                                 << u"Read report.pdf"_s;
    // The name is taken from file_path; a path under another member is not used.
    QTest::newRow("read, other member") << u"Read"_s << json(R"({"path":"/tmp/work/report.pdf"})")
                                        << u"Read a file"_s;
    QTest::newRow("web search") << u"WebSearch"_s << json(R"({"query":"espresso prices"})")
                                << u"Searched the web for “espresso prices”"_s;
    // The host alone is shown; the path, its escapes and the query string are dropped.
    QTest::newRow("web page") << u"read_web_page"_s << json(R"({"url":"https://www.example.com/a%20b?x=1"})")
                              << u"Read a page on www.example.com"_s;
    // Without a host to name, the sentence falls back to the general one. The next row does the
    // same for text that is no URL.
    QTest::newRow("web page, bare path") << u"read_web_page"_s << json(R"({"url":"/pricing"})")
                                         << u"Read a web page"_s;
    QTest::newRow("web page, no url") << u"read_web_page"_s << json(R"({"url":"not a url"})")
                                      << u"Read a web page"_s;
    QTest::newRow("unknown tool") << u"list_events"_s << none << u"Used list_events"_s;
    // Tools of another server keep their full name, prefix included.
    QTest::newRow("other server") << u"mcp__calendar__list_events"_s << none
                                  << u"Used mcp__calendar__list_events"_s;
    // The name contains a QString::arg placeholder itself. It must come out unchanged, so no later
    // arg call may run over text that already holds the name.
    QTest::newRow("placeholder in a name") << u"odd_%1_tool"_s << none << u"Used odd_%1_tool"_s;
    // Activity sentences are not shortened, unlike the failure texts below, which are cut at 180
    // characters.
    const QString longQuery(400, u'q');
    QTest::newRow("long query whole") << u"WebSearch"_s << JSONValue::object({{u"query"_s, JSONValue::string(longQuery)}})
                                      << u"Searched the web for “"_s + longQuery + u"”"_s;
}

void TestConversationSentences::activity()
{
    QFETCH(QString, tool);
    QFETCH(JSONValue, input);
    QFETCH(QString, sentence);
    QCOMPARE(ConversationModel::toolActivityText(tool, input), sentence);
}

void TestConversationSentences::failure_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("sentence");

    // Several layers come off here: the surrounding markers, "Invalid arguments:", the "fields."
    // before the field name and the closing request to try again. What is left is "mission:
    // Required."
    QTest::newRow("wrapped arguments")
        << u"propose_draft"_s
        << u"<tool_use_error>Invalid arguments: fields.mission: Required. Fix these and try again.</tool_use_error>"_s
        << u"Couldn't draft an entry: mission: Required."_s;
    QTest::newRow("prefixes in order") << u"get_entry"_s << u"Error: Invalid input: title is required"_s
                                       << u"Couldn't read the entry: title is required"_s;
    // Prefixes are tried in one pass, "Error:" before "Invalid input:". In this order the second
    // is removed, but the "Error:" behind it stays.
    QTest::newRow("prefixes out of order") << u"get_entry"_s << u"Invalid input: Error: title is required"_s
                                           << u"Couldn't read the entry: Error: title is required"_s;
    // If nothing is left after trimming, the sentence ends without a colon and a reason.
    QTest::newRow("only white space") << u"get_document"_s << u"  \n "_s << u"Couldn't read documents"_s;
    QTest::newRow("empty markers") << u"get_document"_s << u"<tool_use_error>   </tool_use_error>"_s
                                   << u"Couldn't read documents"_s;
    // The opening marker is removed even when the closing one is absent.
    QTest::newRow("no closing marker") << u"record_answer"_s << u"<tool_use_error>no such entry"_s
                                       << u"Couldn't record the answer: no such entry"_s;
    QTest::newRow("unknown tool") << u"list_events"_s << u"permission denied"_s
                                  << u"A step didn't work: permission denied"_s;
    QTest::newRow("web search") << u"WebSearch"_s << u"rate limited"_s << u"Couldn't search the web: rate limited"_s;
    QTest::newRow("exactly 180") << u"Read"_s << QString(180, u'x') << u"Couldn't read a file: "_s + QString(180, u'x');
    // The limit includes the ellipsis: 181 characters become 179 plus "…", which makes 180.
    // Exactly 180 characters, as in the row above, stay whole.
    QTest::newRow("181 cut") << u"Read"_s << QString(181, u'x')
                             << u"Couldn't read a file: "_s + QString(179, u'x') + u'…';
    // A flag is one character of two code points each side.
    const QString flag = u"🇳🇴"_s;
    QString flags;
    // A flag takes four UTF-16 units, so 181 flags are 724 units but 181 visible characters.
    for (int i = 0; i < 181; ++i)
        flags += flag;
    QString cut;
    for (int i = 0; i < 179; ++i)
        cut += flag;
    // Counting units would cut after 179 of them, in the middle of the 45th flag. Counting visible
    // characters keeps 179 whole flags.
    QTest::newRow("cut in whole characters") << u"assign_open_question"_s << flags
                                             << u"Couldn't assign the question: "_s + cut + u'…';
}

void TestConversationSentences::failure()
{
    QFETCH(QString, tool);
    QFETCH(QString, error);
    QFETCH(QString, sentence);
    QCOMPARE(ConversationModel::toolFailureText(tool, error), sentence);
}

void TestConversationSentences::shortNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shortName");
    QTest::newRow("ours") << u"mcp__wenlo__search_canon"_s << u"search_canon"_s;
    // The prefix is matched with case, so "Wenlo" with a capital is left alone as another server's
    // name.
    QTest::newRow("other case") << u"mcp__Wenlo__search_canon"_s << u"mcp__Wenlo__search_canon"_s;
    QTest::newRow("own tool") << u"Read"_s << u"Read"_s;
}

void TestConversationSentences::shortNames()
{
    QFETCH(QString, name);
    QFETCH(QString, shortName);
    QCOMPARE(ConversationModel::shortToolName(name), shortName);
}

void TestConversationSentences::draftIDs_data()
{
    QTest::addColumn<QString>("result");
    QTest::addColumn<std::optional<QUuid>>("id");
    const QUuid id(u"0199a000-0000-7000-8000-00000000abcd"_s);
    QTest::newRow("lower case") << uR"({"draft_id":"0199a000-0000-7000-8000-00000000abcd"})"_s
                                << std::optional<QUuid>(id);
    // Hex digits may be in either case, and other members of the object are ignored.
    QTest::newRow("upper case") << uR"({"draft_id":"0199A000-0000-7000-8000-00000000ABCD","status":"pending"})"_s
                                << std::optional<QUuid>(id);
    // QUuid itself accepts braces, so the function has to be stricter than a plain QUuid
    // conversion to give no id here.
    QTest::newRow("braces") << uR"({"draft_id":"{0199a000-0000-7000-8000-00000000abcd}"})"_s
                            << std::optional<QUuid>();
    QTest::newRow("number") << uR"({"draft_id":12})"_s << std::optional<QUuid>();
    // A result that is plain text gives no id rather than an error.
    QTest::newRow("not JSON") << u"Draft created."_s << std::optional<QUuid>();
}

void TestConversationSentences::draftIDs()
{
    QFETCH(QString, result);
    QFETCH(std::optional<QUuid>, id);
    QCOMPARE(ConversationModel::draftIDFromResult(result), id);
}

void TestConversationSentences::norwegianKeepsInsertedValues()
{
    // The scope needs a name: an unnamed temporary would be destroyed at the end of this
    // statement, before the calls it is meant for.
    const LocaleScope norwegian(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    // The query again holds a placeholder, this time inserted into a translated sentence, and must
    // survive there too.
    QCOMPARE(ConversationModel::toolActivityText(u"search_canon"_s, json(R"({"query":"%1 pris"})")),
        u"Søkte etter «%1 pris»"_s);
    // Made phrases stay as they are; the five fixed ones are translated.
    QCOMPARE(ConversationModel::objectTypePhrase(u"customer"_s), u"customers"_s);
    QCOMPARE(ConversationModel::objectTypePhrase(u"party"_s), u"kunder og kontakter"_s);
    // The lead is translated, while the tool's own error text passes through as it came.
    QCOMPARE(ConversationModel::toolFailureText(u"get_entry"_s, u"gone"_s), u"Kunne ikke lese oppføringen: gone"_s);
}

WENLO_TEST_MAIN(TestConversationSentences)
#include "tst_conversation_sentences.moc"
