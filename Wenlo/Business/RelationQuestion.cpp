/*
 * Words a proposed relation as a question a person can answer, and shows it with both objects, any
 * suggested details and an explanation of what accepting means. The free functions map a relation
 * kind to text; the widget builds its layout with empty labels, fills them at once from the
 * proposal, then starts loading the two full objects. When those arrive, or the business types
 * change, it updates the columns and composes both texts again, because the word for side b can
 * come from either source. The suggested details are laid out once, at construction.
 */
#include "RelationQuestion.h"

#include "Business/ObjectColumn.h"
#include "Common/AppText.h"
#include "Common/Brand.h"
#include "WenloKit/AppModel/AppModel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace wenlo {

namespace {

const QString madeOf = QStringLiteral("made_of");
const QString madeWith = QStringLiteral("made_with");
const QString madeFrom = QStringLiteral("made_from");

// An absent kind matches nothing, so callers fall through to their general wording.
bool is(const std::optional<QString> &kind, const QString &key)
{
    return kind && *kind == key;
}

// Names and values are data, so plain text is forced: with automatic detection a name such as
// "<b>Acme</b>" would be rendered as markup.
QLabel *textLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

QString relationPhrase(const std::optional<QString> &kind)
{
    if (!kind)
        return AppText::tr("relates to");
    if (*kind == madeFrom)
        return AppText::tr("is made from");
    if (*kind == madeWith)
        return AppText::tr("is made with");
    if (*kind == madeOf)
        return AppText::tr("is made of");
    if (*kind == u"works_at")
        return AppText::tr("works at");
    if (*kind == u"subsidiary_of")
        return AppText::tr("is part of");
    if (*kind == u"variant_of")
        return AppText::tr("is a variant of");
    // A kind without a wording of its own stays readable: "supplied_by" becomes "supplied by". The
    // copy is needed because replace() changes the string in place.
    return QString(*kind).replace(u'_', u' ');
}

QString relationQuestion(const std::optional<QString> &kind, const QString &a, const QString &b, const QString &kindWord)
{
    // The kind word goes before b's name: "Rye loaf", "ingredient" and "Flour" give "Is Rye loaf
    // made of the ingredient Flour?". One arg() call fills all places, so a name that itself
    // contains "%2" is not substituted again.
    if (is(kind, madeOf))
        return AppText::tr("Is %1 made of the %2 %3?").arg(a, kindWord, b);
    if (is(kind, madeWith))
        return AppText::tr("Is %1 made with %2?").arg(a, b);
    if (is(kind, madeFrom))
        return AppText::tr("Is %1 made from %2?").arg(a, b);
    // No fixed frame: the pieces as they are.
    return a + u' ' + relationPhrase(kind) + u' ' + b + u'?';
}

QString relationExplanation(const std::optional<QString> &kind, const QString &a, const QString &b,
    const QString &kindWord)
{
    // Here b is described only by its kind word, and the single argument a fills both places
    // marked %1.
    if (is(kind, madeOf))
        return AppText::tr("Wenlo then knows %1 is made of this %2, whichever lot of it, so what %1 sells can be "
                           "traced back to its lots and the runs that used them.")
            .arg(a, kindWord);
    if (is(kind, madeWith))
        return AppText::tr("Wenlo then knows %1 is made with this recipe, so what %1 sells can be traced back to "
                           "the runs that followed it and what they used.")
            .arg(a);
    if (is(kind, madeFrom))
        return AppText::tr("Wenlo then knows %1 is put together from %2.").arg(a, b);
    return AppText::tr("Wenlo then knows that %1 %2 %3.").arg(a, relationPhrase(kind), b);
}

// Tests the same three kinds as relationQuestion(), so the answers repeat the verb of the
// question. A kind given a question of its own needs a pair here too, or it gets the neutral one.
std::pair<QString, QString> relationDecisionTitles(const std::optional<QString> &kind)
{
    if (is(kind, madeOf))
        return {AppText::tr("Not made of it"), AppText::tr("Yes, made of it")};
    if (is(kind, madeWith))
        return {AppText::tr("Not made with it"), AppText::tr("Yes, made with it")};
    if (is(kind, madeFrom))
        return {AppText::tr("Not made from it"), AppText::tr("Yes, made from it")};
    return {AppText::tr("Dismiss"), AppText::tr("Add relation")};
}

std::optional<QString> relationKind(const GraphProposal &proposal)
{
    if (!proposal.relation)
        return std::nullopt;
    return proposal.relation->kind;
}

// MARK: RelationQuestion

RelationQuestion::RelationQuestion(Environment environment, GraphProposal proposal, QWidget *parent)
    : QWidget(parent), m_env(std::move(environment)), m_proposal(std::move(proposal))
{
    setObjectName(QStringLiteral("relationQuestion"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);

    m_question = textLabel({}, this);
    m_question->setObjectName(QStringLiteral("relationQuestionText"));
    m_question->setFont(brandFont(TextStyle::title2, QFont::DemiBold));
    layout->addWidget(m_question);

    auto *columns = new QHBoxLayout;
    columns->setSpacing(16);
    AppModel *app = m_env.app;
    m_columnA = new ObjectColumn(m_env, m_proposal.a, app->businessType(m_proposal.a.typeKey), true, this);
    m_columnB = new ObjectColumn(m_env, m_proposal.b, app->businessType(m_proposal.b.typeKey), true, this);
    // Equal stretch shares the width evenly where minimum sizes allow, and top alignment keeps a
    // short column from being centred beside a tall one.
    columns->addWidget(m_columnA, 1, Qt::AlignTop);
    columns->addWidget(m_columnB, 1, Qt::AlignTop);
    layout->addLayout(columns);

    const std::optional<RelationSuggestion> &suggestion = m_proposal.relation;
    // Built only when there is something to show, since an empty widget would still take the
    // layout's spacing.
    if (suggestion && (suggestion->quantity || suggestion->validFrom || suggestion->validTo)) {
        m_details = new QWidget(this);
        m_details->setObjectName(QStringLiteral("relationDetails"));
        auto *grid = new QGridLayout(m_details);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(18);
        grid->setVerticalSpacing(6);
        const QLocale locale;
        int rows = 0;
        auto addRow = [&](const QString &label, const QString &value) {
            // The row number advances only when a row is added, so absent values leave no gap: a
            // quantity and an end date without a start date take rows 0 and 1.
            const int at = rows++;
            QLabel *name = textLabel(label, m_details);
            name->setWordWrap(false);
            setForeground(name, Foreground::secondary);
            grid->addWidget(name, at, 0, Qt::AlignLeft | Qt::AlignBaseline);
            grid->addWidget(textLabel(value, m_details), at, 1, Qt::AlignLeft | Qt::AlignBaseline);
        };
        if (suggestion->quantity)
            addRow(AppText::tr("Quantity"), suggestion->quantity->displayText(locale));
        // Wrapping the date in a BusinessValue formats it through the same displayText() call,
        // with the same locale, as the quantity.
        if (suggestion->validFrom)
            addRow(AppText::tr("From"), BusinessValue::date(*suggestion->validFrom).displayText(locale));
        if (suggestion->validTo)
            addRow(AppText::tr("Until"), BusinessValue::date(*suggestion->validTo).displayText(locale));
        grid->setColumnStretch(1, 1);
        layout->addWidget(m_details);
    }

    m_explanation = textLabel({}, this);
    m_explanation->setObjectName(QStringLiteral("relationExplanation"));
    layout->addWidget(m_explanation);

    m_load = new ObjectPairLoad(app, this);
    // Connected before load() is called, so even an immediate result is received. m_b has to be
    // set before refresh(), which reads it through kindWord(); if the second object is empty, the
    // type's name is used instead.
    connect(m_load, &ObjectPairLoad::loaded, this,
        [this](const std::optional<BusinessObject> &first, const std::optional<BusinessObject> &second) {
            m_b = second;
            m_columnA->setObject(first);
            m_columnB->setObject(second);
            refresh();
        });
    // A type's name can be part of the question, so the texts are composed again along with the
    // columns.
    connect(app, &AppModel::businessTypesChanged, this, [this] {
        m_columnA->setType(m_env.app->businessType(m_proposal.a.typeKey));
        m_columnB->setType(m_env.app->businessType(m_proposal.b.typeKey));
        refresh();
    });
    // Both labels exist by now, and the proposal alone is enough for a complete question while the
    // load runs. m_b is still empty, so side b goes by its type's name.
    refresh();
    m_load->load(m_proposal.a.id, m_proposal.b.id);
}

// The loaded value is shown in its own casing, while a type's name is lowered to stand inside a
// sentence: "Material" becomes "material". When neither is known the word is empty.
QString RelationQuestion::kindWord() const
{
    if (m_b) {
        const QList<BusinessValue> kinds = m_b->values.value(QStringLiteral("kind"));
        if (!kinds.isEmpty())
            return kinds.first().displayText(QLocale());
    }
    if (const std::optional<BusinessType> type = m_env.app->businessType(m_proposal.b.typeKey))
        return type->name.toLower();
    return {};
}

// The names come from the proposal, not from the loaded objects, so a finished load can change
// only the kind word.
void RelationQuestion::refresh()
{
    const std::optional<QString> kind = relationKind(m_proposal);
    const QString a = m_proposal.a.displayName();
    const QString b = m_proposal.b.displayName();
    const QString word = kindWord();
    m_question->setText(relationQuestion(kind, a, b, word));
    m_explanation->setText(relationExplanation(kind, a, b, word));
}

} // namespace wenlo
