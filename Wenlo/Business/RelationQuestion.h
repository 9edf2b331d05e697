#pragma once

// The wording of relation kinds, and the question a relation proposal asks:
// the two objects side by side, the suggested quantity and dates, and what
// Wenlo knows once the relation is accepted.

#include "Common/Environment.h"
#include "WenloKit/Business/GraphProposal.h"

#include <QString>
#include <QWidget>

#include <optional>
#include <utility>

class QGridLayout;
class QLabel;

namespace wenlo {

class ObjectColumn;
class ObjectPairLoad;

// The verb phrase between two names: "is made of". A kind this version
// does not know is spelled out as it stands.
QString relationPhrase(const std::optional<QString> &kind);
QString relationQuestion(const std::optional<QString> &kind, const QString &a, const QString &b, const QString &kindWord);
QString relationExplanation(const std::optional<QString> &kind, const QString &a, const QString &b,
    const QString &kindWord);
// The reject title, then the accept title.
std::pair<QString, QString> relationDecisionTitles(const std::optional<QString> &kind);
// The suggestion's kind; none without a suggestion.
std::optional<QString> relationKind(const GraphProposal &proposal);

class RelationQuestion : public QWidget
{
    Q_OBJECT
public:
    RelationQuestion(Environment environment, GraphProposal proposal, QWidget *parent = nullptr);

    // What side b is: its own "kind" value once loaded, else its type's name.
    QString kindWord() const;

    QLabel *questionLabel() const { return m_question; }
    QLabel *explanationLabel() const { return m_explanation; }
    // Null without a quantity or dates.
    QWidget *details() const { return m_details; }
    ObjectColumn *columnA() const { return m_columnA; }
    ObjectColumn *columnB() const { return m_columnB; }

private:
    void refresh();

    Environment m_env;
    GraphProposal m_proposal;
    std::optional<BusinessObject> m_b;
    QLabel *m_question;
    QLabel *m_explanation;
    QWidget *m_details = nullptr;
    ObjectColumn *m_columnA;
    ObjectColumn *m_columnB;
    ObjectPairLoad *m_load;
};

} // namespace wenlo
