/*
 * Tests drafts of entries: how they are made from a stored entry or a type, how their field values
 * are trimmed and compared, and how visibility, approval and save outcomes behave. Helpers build
 * the inputs, and each test makes its own objects, so nothing carries over between tests. Qt Test
 * runs a slot ending in _data first, then its partner once per row, so column names and types must
 * agree between the two.
 */
#include "TestSupport.h"

#include "WenloKit/Drafts/EntityDraft.h"

#include <QtTest>

using namespace wenlo;

namespace {

QString key(const char *name)
{
    return QString::fromUtf8(name);
}

FieldValue text(const char *value)
{
    return FieldValue::text(key(value));
}

// The same arguments give equal definitions, label included, which missingEssentialFields() needs
// because it compares whole definitions.
FieldDefinition field(const char *name, bool essential)
{
    FieldDefinition definition;
    definition.key = key(name);
    definition.label = key(name).toUpper();
    definition.isEssential = essential;
    return definition;
}

// Uses telling values, such as restricted, version 4 and private, so that forEntity() can tell a
// copied member from an unset one. The source is there to show that drafts do not take it over.
Entity entry()
{
    Entity entity;
    entity.id = test::uuid(7);
    entity.typeKey = key("policy");
    entity.title = key("Refunds");
    entity.sensitivity = Sensitivity::restricted;
    entity.version = 4;
    entity.fields = { { key("summary"), text("Refund within 30 days") } };
    Source source;
    source.title = key("Handbook");
    entity.sources = { source };
    entity.isPrivate = true;
    entity.createdAt = test::utc("2026-01-01T00:00:00Z");
    entity.updatedAt = test::utc("2026-02-01T00:00:00Z");
    return entity;
}

} // namespace

class TestEntityDraft : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An expected nullopt means that trimming leaves nothing and the field goes. Zero is content
    // and stays.
    void trimmedValues_data()
    {
        QTest::addColumn<FieldValue>("value");
        QTest::addColumn<std::optional<FieldValue>>("expected");

        QTest::newRow("text") << text("  Oslo \n") << std::optional(text("Oslo"));
        QTest::newRow("blank text") << text(" \n\t \r\n") << std::optional<FieldValue>();
        QTest::newRow("number zero") << FieldValue::number(0) << std::optional(FieldValue::number(0));
        // Items are trimmed one by one and blank ones dropped, so three items shrink to the single
        // "a".
        QTest::newRow("list keeps the one letter")
            << FieldValue::list({ key(" a "), QString(), key("  ") }) << std::optional(FieldValue::list({ key("a") }));
        QTest::newRow("blank list") << FieldValue::list({ key(" "), key("\n") }) << std::optional<FieldValue>();
        QTest::newRow("empty list") << FieldValue::list({}) << std::optional<FieldValue>();
        // A pair goes only when both halves are blank. The first pair keeps "Say hi" and gets an
        // empty second half.
        QTest::newRow("examples: half-blank stays, blank goes")
            << FieldValue::examples({ { key(" Say hi "), key(" ") }, { key(" "), key("\n") } })
            << std::optional(FieldValue::examples({ { key("Say hi"), QString() } }));
        QTest::newRow("blank examples") << FieldValue::examples({ { key(" "), QString() } })
                                        << std::optional<FieldValue>();
    }

    void trimmedValues()
    {
        QFETCH(FieldValue, value);
        QFETCH(std::optional<FieldValue>, expected);
        QCOMPARE(fieldValueTrimmed(value), expected);

        // Checks the same rule through a draft. A dropped key makes both sides fall back to
        // "absent", so no row may expect that text as a real value.
        EntityDraft draft;
        draft.fields.insert(key("k"), value);
        QCOMPARE(draft.trimmedFields().value(key("k"), text("absent")), expected.value_or(text("absent")));
    }

    void forEntity()
    {
        const Entity entity = entry();
        const EntityDraft draft = EntityDraft::forEntity(entity);
        QCOMPARE(draft.typeKey, entity.typeKey);
        QCOMPARE(draft.title, entity.title);
        QCOMPARE(draft.sensitivity, Sensitivity::restricted);
        QCOMPARE(draft.fields, entity.fields);
        QVERIFY(draft.changeNote.isEmpty());
        QVERIFY(draft.sources.isEmpty());
        QVERIFY(!draft.forReview);
        QVERIFY(draft.isPrivate);
        QCOMPARE(draft.entityID, entity.id);
        QCOMPARE(draft.baseVersion, 4);
        QVERIFY(!draft.isNew());

        // Without a version the base is 0, as in a new draft. The second argument replaces the
        // entry's fields altogether, so summary is gone and only x remains.
        Entity unpublished = entity;
        unpublished.version.reset();
        const FieldValues other { { key("x"), text("y") } };
        const EntityDraft fromOther = EntityDraft::forEntity(unpublished, other);
        QCOMPARE(fromOther.baseVersion, 0);
        QCOMPARE(fromOther.fields, other);
    }

    // The draft takes the lower of the two levels, in the order public_, internal, restricted. A
    // high clearance does not raise the type's default.
    void forType_data()
    {
        QTest::addColumn<Sensitivity>("clearance");
        QTest::addColumn<Sensitivity>("typeDefault");
        QTest::addColumn<Sensitivity>("expected");
        QTest::newRow("clearance lower") << Sensitivity::public_ << Sensitivity::internal << Sensitivity::public_;
        QTest::newRow("default lower") << Sensitivity::restricted << Sensitivity::internal << Sensitivity::internal;
        QTest::newRow("equal") << Sensitivity::restricted << Sensitivity::restricted << Sensitivity::restricted;
    }

    void forType()
    {
        QFETCH(Sensitivity, clearance);
        QFETCH(Sensitivity, typeDefault);
        QFETCH(Sensitivity, expected);

        EntityType type;
        type.key = key("profile");
        type.name = key("Company profile");
        type.defaultSensitivity = typeDefault;
        EntityDraft draft = EntityDraft::forType(type, clearance);
        QCOMPARE(draft.sensitivity, expected);
        QCOMPARE(draft.typeKey, key("profile"));
        QVERIFY(draft.title.isEmpty());
        QVERIFY(draft.isNew());
        QCOMPARE(draft.baseVersion, 0);
        QVERIFY(!draft.isPrivate && !draft.forReview);

        // Only a singleton type lends its name as the title. The draft above was made before this
        // flag was set.
        type.isSingleton = true;
        QCOMPARE(EntityDraft::forType(type, clearance).title, key("Company profile"));
    }

    void valuesWithContent()
    {
        // Values are kept as they are; only those holding nothing go.
        const FieldValues values {
            { key("list of one blank"), FieldValue::list({ QString() }) },
            { key("spaces"), text("  \n") },
            { key("padded"), text("  word ") },
            { key("zero"), FieldValue::number(0) },
            { key("no examples"), FieldValue::examples({}) },
        };
        const FieldValues expected {
            { key("list of one blank"), FieldValue::list({ QString() }) },
            { key("padded"), text("  word ") },
            { key("zero"), FieldValue::number(0) },
        };
        // A list with one blank item has content here, and padding is left alone.
        // trimFieldValues() trims the items first, so the same list ends up with none and goes,
        // while the padded text becomes "word".
        QCOMPARE(fieldValuesWithContent(values), expected);
        QCOMPARE(trimFieldValues(values), (FieldValues { { key("padded"), text("word") }, { key("zero"), FieldValue::number(0) } }));
    }

    // The two sides are treated differently: the draft's values are trimmed before the comparison,
    // while the entry's values only lose the empty ones.
    void changesFields_data()
    {
        QTest::addColumn<FieldValues>("entryFields");
        QTest::addColumn<FieldValues>("draftFields");
        QTest::addColumn<bool>("changes");

        const FieldValues stored { { key("summary"), text("Refunds") } };
        QTest::newRow("same") << stored << stored << false;
        QTest::newRow("draft adds blank white space")
            << stored << FieldValues { { key("summary"), text(" Refunds \n") } } << false;
        // Both sides start out identical, yet this is a change: the draft's text is trimmed to
        // "Refunds", which no longer equals the stored text with its leading space.
        QTest::newRow("entry stored with white space") << FieldValues { { key("summary"), text(" Refunds") } }
                                                       << FieldValues { { key("summary"), text(" Refunds") } } << true;
        QTest::newRow("draft only adds an empty field")
            << stored << FieldValues { { key("summary"), text("Refunds") }, { key("note"), text("  ") } } << false;
        QTest::newRow("entry's empty list is no value")
            << FieldValues { { key("summary"), text("Refunds") }, { key("tags"), FieldValue::list({}) } } << stored
            << false;
        QTest::newRow("value changed") << stored << FieldValues { { key("summary"), text("No refunds") } } << true;
        QTest::newRow("field dropped") << stored << FieldValues {} << true;
        QTest::newRow("number kind differs from text")
            << FieldValues { { key("n"), text("1") } } << FieldValues { { key("n"), FieldValue::number(1) } } << true;
    }

    void changesFields()
    {
        QFETCH(FieldValues, entryFields);
        QFETCH(FieldValues, draftFields);
        QFETCH(bool, changes);
        Entity entity = entry();
        entity.fields = entryFields;
        const EntityDraft draft = EntityDraft::forEntity(entity, draftFields);
        QCOMPARE(draft.changesFields(entity), changes);
    }

    void missingEssentialFields()
    {
        EntityType type;
        type.fields = { field("b", true), field("a", true), field("note", false), field("c", true) };
        EntityDraft draft;
        // b has no value and a is blank, so both are missing, while the number 0 fills c. The
        // result follows the type's order, b before a, and skips note because it is not essential.
        draft.fields = { { key("a"), text(" \n ") }, { key("c"), FieldValue::number(0) } };
        QCOMPARE(draft.missingEssentialFields(type), (QList<FieldDefinition> { field("b", true), field("a", true) }));
    }

    void visibility_data()
    {
        QTest::addColumn<bool>("privateBefore");
        QTest::addColumn<Sensitivity>("before");
        QTest::addColumn<EntryVisibility>("written");
        QTest::addColumn<bool>("privateAfter");
        QTest::addColumn<Sensitivity>("after");

        // Choosing company clears the private flag and lowers restricted to internal, since
        // restricted without the flag is what admins stands for. A lower level, as in the next
        // row, is kept.
        QTest::newRow("company on restricted private")
            << true << Sensitivity::restricted << EntryVisibility::company << false << Sensitivity::internal;
        QTest::newRow("company keeps public")
            << false << Sensitivity::public_ << EntryVisibility::company << false << Sensitivity::public_;
        QTest::newRow("admins") << true << Sensitivity::public_ << EntryVisibility::admins << false
                                << Sensitivity::restricted;
        // The private flag alone makes this onlyMe; the level is kept and does not turn the result
        // into admins.
        QTest::newRow("only me keeps restricted")
            << false << Sensitivity::restricted << EntryVisibility::onlyMe << true << Sensitivity::restricted;
    }

    void visibility()
    {
        QFETCH(bool, privateBefore);
        QFETCH(Sensitivity, before);
        QFETCH(EntryVisibility, written);
        QFETCH(bool, privateAfter);
        QFETCH(Sensitivity, after);

        EntityDraft draft;
        draft.isPrivate = privateBefore;
        draft.sensitivity = before;
        draft.setVisibility(written);
        QCOMPARE(draft.isPrivate, privateAfter);
        QCOMPARE(draft.sensitivity, after);
        QCOMPARE(draft.visibility(), written);
    }

    void patchAndEdits()
    {
        QVERIFY(EntityPatch {}.isEmpty());
        EntityPatch onlyPrivacy;
        // False is a value of its own, distinct from unset, so this patch does change something.
        onlyPrivacy.isPrivate = false;
        QVERIFY(!onlyPrivacy.isEmpty());
        QVERIFY(onlyPrivacy != EntityPatch {});

        DraftEdits a;
        a.fields = FieldValues {};
        // Edits that replace the fields with nothing are not "no edits".
        QVERIFY(a != DraftEdits {});
        // Unequal values may share a hash in general. This asks for more: the hash must tell an
        // empty set of fields from no set for this pair.
        QVERIFY(qHash(a) != qHash(DraftEdits {}));
    }

    // Outcomes compare by kind and by entity: the same entry published and submitted differs, and
    // so do two published entries with different titles.
    void saveOutcome()
    {
        const Entity entity = entry();
        Entity other = entity;
        other.title = key("Other");

        QCOMPARE(SaveOutcome::submitted(entity).entity(), entity);
        QVERIFY(SaveOutcome::unchanged(entity).isUnchanged());
        QCOMPARE(SaveOutcome::published(entity), SaveOutcome::published(entity));
        QVERIFY(SaveOutcome::published(entity) != SaveOutcome::submitted(entity));
        QVERIFY(SaveOutcome::published(entity) != SaveOutcome::published(other));
    }

    // The role matters only while approval is required: it holds back an editor but not an admin
    // or owner. Without it even a viewer gets true, so true says nothing about the role's other
    // rights.
    void canSaveDirectly_data()
    {
        QTest::addColumn<Role>("role");
        QTest::addColumn<bool>("requireApproval");
        QTest::addColumn<bool>("expected");
        QTest::newRow("editor, approval required") << Role::editor << true << false;
        QTest::newRow("viewer, no approval") << Role::viewer << false << true;
        QTest::newRow("admin, approval required") << Role::admin << true << true;
        QTest::newRow("owner, approval required") << Role::owner << true << true;
    }

    void canSaveDirectly()
    {
        QFETCH(Role, role);
        QFETCH(bool, requireApproval);
        QFETCH(bool, expected);
        Account account;
        account.role = role;
        account.workspace.requireApproval = requireApproval;
        QCOMPARE(accountCanSaveDirectly(account), expected);
    }
};

WENLO_TEST_MAIN(TestEntityDraft)
#include "tst_entitydraft.moc"
