/*
 * Checks how the status and due date of an initiative are read from free-form fields, and how that
 * decides which initiatives are open, overdue or in need of attention. The tests go from the parts
 * to the whole: first status text and dates alone, then the overdue limit, then one mixed list
 * that is filtered and sorted. Times are passed in as fixed UTC values, so results don't depend on
 * the day the tests run. The last test covers the prompt texts.
 */
#include "TestSupport.h"

#include "WenloKit/Guidance/Initiatives.h"

#include <QtTest>

using namespace wenlo;
using test::utc;
using test::uuid;

namespace {

// An omitted status or due date leaves the field out altogether instead of storing an empty text.
// The version is set because an entity without one isn't counted as open.
Entity initiative(int n, std::optional<QString> status = std::nullopt, std::optional<QString> due = std::nullopt)
{
    Entity e;
    e.id = uuid(n);
    e.typeKey = QStringLiteral("initiative");
    e.title = QStringLiteral("I%1").arg(n);
    e.version = 1;
    if (status)
        e.fields.insert(QStringLiteral("status"), FieldValue::text(*status));
    if (due)
        e.fields.insert(QStringLiteral("due"), FieldValue::text(*due));
    return e;
}

// Reduces entities to titles such as I12, so a failed comparison shows the order at a glance.
QStringList titles(const QList<Entity> &entries)
{
    QStringList result;
    for (const auto &e : entries)
        result.append(e.title);
    return result;
}

} // namespace

class TestGuidanceInitiatives : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void statusFromText_data()
    {
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<Initiatives::Status>("status");
        QTest::newRow("none") << std::optional<QString>() << Initiatives::Status::idea;
        // Case and surrounding white space don't matter, but the inner space does: the hyphen row
        // falls back to idea.
        QTest::newRow("padded capitals") << std::optional(QStringLiteral("  in PROGRESS \n")) << Initiatives::Status::inProgress;
        QTest::newRow("DONE ") << std::optional(QStringLiteral("DONE ")) << Initiatives::Status::done;
        QTest::newRow("hyphen") << std::optional(QStringLiteral("in-progress")) << Initiatives::Status::idea;
        QTest::newRow("exclamation") << std::optional(QStringLiteral("In Progress!")) << Initiatives::Status::idea;
        // Unknown words are read as idea rather than refused, so an initiative with a status of
        // the user's own stays in the list.
        QTest::newRow("Blocked") << std::optional(QStringLiteral("Blocked")) << Initiatives::Status::idea;
        QTest::newRow("paused") << std::optional(QStringLiteral("paused")) << Initiatives::Status::paused;
    }

    void statusFromText()
    {
        QFETCH(std::optional<QString>, text);
        QFETCH(Initiatives::Status, status);
        QCOMPARE(Initiatives::statusFromText(text), status);
    }

    void dueDates()
    {
        // The date is read as midnight UTC at the start of that day.
        QCOMPARE(dueDate(initiative(1, std::nullopt, QStringLiteral("2025-03-14"))), utc("2025-03-14T00:00:00Z"));
        QCOMPARE(dueDate(initiative(1, std::nullopt, QStringLiteral("next week"))), std::nullopt);
        // Unlike the status, the date isn't trimmed, so one leading space makes it unreadable.
        QCOMPARE(dueDate(initiative(1, std::nullopt, QStringLiteral(" 2025-03-14"))), std::nullopt);
        QCOMPARE(dueDate(initiative(1)), std::nullopt);
        Entity numeric = initiative(1);
        // The digits look like a date, but only a text value is read as one.
        numeric.fields.insert(QStringLiteral("due"), FieldValue::number(20250314));
        QCOMPARE(dueDate(numeric), std::nullopt);
    }

    void overdueFromTheEndOfTheDueDay()
    {
        const Entity due = initiative(1, QStringLiteral("Planned"), QStringLiteral("2025-03-14"));
        // The whole due day still counts as on time. The limit is one day after the midnight that
        // dueDate returns: 23:59:59 on the 14th is not overdue, 00:00:00 on the 15th is.
        QVERIFY(!Initiatives::isOverdue(due, utc("2025-03-14T23:59:59Z")));
        QVERIFY(Initiatives::isOverdue(due, utc("2025-03-15T00:00:00Z")));
        // Finished work is never overdue, even years later, and the loosely written "DONE " counts
        // as finished here too.
        QVERIFY(!Initiatives::isOverdue(initiative(2, QStringLiteral("DONE "), QStringLiteral("2020-01-01")),
                                        utc("2025-03-15T00:00:00Z")));
    }

    void openInitiativesInOrder()
    {
        const QDateTime now = utc("2025-06-01T12:00:00Z");
        // This and the next two would be open but for one property each: archived, no version, or
        // another type. So each exclusion is tested by itself.
        Entity archived = initiative(8, QStringLiteral("In progress"));
        archived.status = EntityStatus::archived;
        Entity unversioned = initiative(9, QStringLiteral("In progress"));
        unversioned.version.reset();
        Entity otherType = initiative(10, QStringLiteral("In progress"));
        otherType.typeKey = QStringLiteral("metric");
        Entity numberStatus = initiative(11);
        // A status that isn't text doesn't exclude the entity; it is treated as an idea.
        numberStatus.fields.insert(QStringLiteral("status"), FieldValue::number(3));

        const QList<Entity> entries {
            initiative(1, QStringLiteral("Planned")),
            initiative(2, QStringLiteral("In progress"), QStringLiteral("2025-06-02")), // due tomorrow
            initiative(3, QStringLiteral("Idea"), QStringLiteral("2025-05-01")),        // overdue idea
            initiative(4, QStringLiteral("Done")),
            initiative(5, QStringLiteral("Planned"), QStringLiteral("2025-07-01")),
            initiative(6, QStringLiteral("Blocked")),
            initiative(7, QStringLiteral("Planned")),
            archived, unversioned, otherType, numberStatus,
            initiative(12, QStringLiteral("In progress"), QStringLiteral("2025-04-01")), // overdue, earlier
        };
        // Overdue ones lead, earliest date first: I12 from April, then I3 from May, although it is
        // only an idea. Next come I2 in progress and the planned ones, where I5 with a date
        // precedes I1 and I7 without. The ideas I6 and I11 end the list, ties keep the order of
        // the input, and I4 is done and left out.
        QCOMPARE(titles(Initiatives::open(entries, now)),
                 (QStringList {QStringLiteral("I12"), QStringLiteral("I3"), QStringLiteral("I2"), QStringLiteral("I5"),
                               QStringLiteral("I1"), QStringLiteral("I7"), QStringLiteral("I6"), QStringLiteral("I11")}));
        // I12 and I3 are overdue, and I2 is in progress and due the next day. I5, planned and due
        // a month later, isn't included.
        QCOMPARE(titles(Initiatives::needingAttention(entries, now)),
                 (QStringList {QStringLiteral("I12"), QStringLiteral("I3"), QStringLiteral("I2")}));
        QVERIFY(Initiatives::open({}, now).isEmpty());
    }

    void prompts()
    {
        const QString prompt = Initiatives::nextStepsPrompt();
        // The length stands in for the full text: an edit that changes it has to update this
        // number, and one that keeps it goes unnoticed.
        QCOMPARE(prompt.size(), 435);
        // A focus of only white space counts as none and adds no empty "Focus on" line.
        QCOMPARE(Initiatives::nextStepsPrompt(QStringLiteral(" \n\t")), prompt);
        QCOMPARE(Initiatives::nextStepsPrompt(QStringLiteral("  pricing ")),
                 prompt + QStringLiteral("\n\nFocus on: pricing."));
        QCOMPARE(Initiatives::gettingStartedPrompt().size(), 540);
        QCOMPARE(Initiatives::nextStepsTitle(), QStringLiteral("What should we do next?"));
    }
};

WENLO_TEST_MAIN(TestGuidanceInitiatives)
#include "tst_guidance_initiatives.moc"
