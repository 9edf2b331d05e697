#pragma once

// The company profile page, shown in place of the profile entry's fields
// while it is not being edited: what the company does, where it is headed
// (its vision, else its mission), six key facts on a card, and the profile's
// other filled fields. Every offer to add something calls the page's edit
// action; the page itself changes nothing.

#include "Common/Environment.h"
#include "WenloKit/Conversation/Compass.h"
#include "WenloKit/Domain/Entity.h"
#include "WenloKit/Domain/EntityType.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace wenlo {

// The direction block: an accent bar, the caption and the statement; a
// click shows the vision or mission entry in its type's list.
class ProfileDirection : public QAbstractButton
{
    Q_OBJECT
public:
    ProfileDirection(AppModel &app, Compass::Direction direction, QWidget *parent = nullptr);

    static QString caption(const Compass::Direction &direction);
    const Compass::Direction &direction() const { return m_direction; }
    void open();

protected:
    void paintEvent(QPaintEvent *) override;

private:
    AppModel &m_app;
    Compass::Direction m_direction;
};

class CompanyProfileView : public QWidget
{
    Q_OBJECT
public:
    // One row of the fact card: the field, its symbol, and its value, none
    // while the fact is still missing.
    struct Fact
    {
        FieldDefinition field;
        QString symbol;
        std::optional<FieldValue> value;
    };

    CompanyProfileView(Environment environment, Entity entity, std::optional<EntityType> type,
                       std::function<void()> onEdit, QWidget *parent = nullptr);

    // The card's rows in the fixed order of the facts, whatever the type's.
    static QList<Fact> facts(const Entity &entity, const std::optional<EntityType> &type);
    // The type's other fields that hold a value, in the type's order.
    static QList<FieldDefinition> otherFields(const Entity &entity, const std::optional<EntityType> &type);
    // The "what we do" text when the entry holds one of at least one character.
    static std::optional<QString> whatWeDo(const Entity &entity);
    // A fact's value as one text (lists one item a line).
    static QString valueText(const FieldValue &value);

    const std::optional<Compass::Direction> &direction() const { return m_direction; }
    bool isLoaded() const { return m_loaded; }
    // The workspace, the entry and the number of drafts waiting in Review:
    // a change loads the direction again.
    QString loadKey() const;

Q_SIGNALS:
    // A direction load ended and its result is shown.
    void loadEnded();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void reloadIfNeeded();
    void load();
    void showDirection();

    Environment m_env;
    Entity m_entity;
    std::optional<EntityType> m_type;
    std::function<void()> m_onEdit;
    std::optional<Compass::Direction> m_direction;
    std::optional<QUuid> m_workspace;
    bool m_loaded = false;
    bool m_started = false;
    QString m_loadKey;
    quint64 m_generation = 0;
    QVBoxLayout *m_layout;
    ProfileDirection *m_line = nullptr;
};

} // namespace wenlo
