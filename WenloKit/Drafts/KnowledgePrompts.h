#pragma once

// The conversations that start from the knowledge-health pages: each is a
// prompt for the assistant (fixed English) and a short localised title that
// the transcript shows in its place.

#include "WenloKit/Domain/Entity.h"
#include "WenloKit/Domain/EntityType.h"
#include "WenloKit/Drafts/Coverage.h"

#include <QList>
#include <QString>
#include <utility>

namespace wenlo::BrainHealth {

QString knowledgeCheckPrompt();
QString knowledgeCheckTitle();

QString precisionPrompt();
QString precisionTitle();

// fillInPrompt(type:entries:): each entry with its empty essential fields.
QString fillInPrompt(const EntityType &type, const QList<std::pair<Entity, QList<FieldDefinition>>> &entries);
QString fillInTitle(const EntityType &type);

// sourceCheckPrompt(type:changes:): one line per change, in the order given.
QString sourceCheckPrompt(const EntityType &type, const QList<SourceChange> &changes);
QString sourceCheckTitle(const EntityType &type);

// A title as one line of at most 120 characters: line breaks become single
// spaces, other white space stays as it is.
QString quotedTitle(const QString &title);

} // namespace wenlo::BrainHealth
