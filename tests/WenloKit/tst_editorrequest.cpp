/*
 * Checks the id text, equality, hash and accessors of EditorRequest, built through its factories
 * new_, edit, draft and about. An id joins the case name with the type key, the UUID or both, and
 * it leaves some data out. Two unequal requests can therefore share an id, and the tests keep the
 * two notions apart.
 */
#include "TestSupport.h"

#include "WenloKit/Drafts/EditorRequest.h"

#include <QtTest>

using namespace wenlo;

namespace {

QString str(const char *text)
{
    return QString::fromUtf8(text);
}

// Written in lower case, while the expected ids below hold it in upper case without braces, so the
// conversion is tested too.
const QUuid id(QStringLiteral("abcdef01-2345-4678-9abc-def012345678"));

} // namespace

class TestEditorRequest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ids_data()
    {
        QTest::addColumn<EditorRequest>("request");
        QTest::addColumn<QString>("expected");
        // A missing type and an empty one give the same id, though the requests themselves differ.
        QTest::newRow("new without type") << EditorRequest::new_() << str("new-");
        QTest::newRow("new with empty type") << EditorRequest::new_(QString()) << str("new-");
        QTest::newRow("new with type") << EditorRequest::new_(str("sales-play")) << str("new-sales-play");
        QTest::newRow("edit") << EditorRequest::edit(id) << str("edit-ABCDEF01-2345-4678-9ABC-DEF012345678");
        QTest::newRow("draft") << EditorRequest::draft(id) << str("draft-ABCDEF01-2345-4678-9ABC-DEF012345678");
        // The title "Acme" does not enter the id. Only the type key and the UUID do.
        QTest::newRow("about") << EditorRequest::about(str("customer-note"), str("Acme"), id)
                               << str("about-customer-note-ABCDEF01-2345-4678-9ABC-DEF012345678");
    }

    void ids()
    {
        QFETCH(EditorRequest, request);
        QFETCH(QString, expected);
        QCOMPARE(request.id(), expected);
    }

    void equalityAndHashing()
    {
        // Same id, different requests.
        QVERIFY(EditorRequest::new_() != EditorRequest::new_(QString()));
        // The hash has to tell a missing type from an empty one, as equality does.
        QVERIFY(qHash(EditorRequest::new_()) != qHash(EditorRequest::new_(QString())));
        const auto acme = EditorRequest::about(str("customer"), str("Acme"), id);
        const auto acmeAS = EditorRequest::about(str("customer"), str("Acme AS"), id);
        QCOMPARE(acme.id(), acmeAS.id());
        QVERIFY(acme != acmeAS);

        // The same UUID in two cases.
        QVERIFY(EditorRequest::edit(id) != EditorRequest::draft(id));
        QVERIFY(qHash(EditorRequest::edit(id)) != qHash(EditorRequest::draft(id)));
        QVERIFY(EditorRequest::edit(id).id() != EditorRequest::draft(id).id());

        QCOMPARE(EditorRequest::about(str("customer"), str("Acme"), id), acme);
        QCOMPARE(qHash(EditorRequest::about(str("customer"), str("Acme"), id), 9), qHash(acme, 9));
        QCOMPARE(EditorRequest::new_(str("x")), EditorRequest::new_(str("x")));
    }

    void payloads()
    {
        const auto request = EditorRequest::about(str("customer"), str("Acme"), id);
        QVERIFY(request.isAbout() && !request.isNew());
        QCOMPARE(request.requestCase(), EditorRequest::Case::about);
        QCOMPARE(request.asAbout()->title, str("Acme"));
        // An accessor for another case gives a null pointer, so check the case before
        // dereferencing.
        QCOMPARE(request.asEdit(), nullptr);
        QCOMPARE(EditorRequest::draft(id).asDraft()->draftID, id);
    }
};

WENLO_TEST_MAIN(TestEditorRequest)
#include "tst_editorrequest.moc"
