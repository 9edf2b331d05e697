// Not built yet: every operation here answers "not_built".
#include "WenloKit/Sample/SampleCanonService.h"

namespace wenlo {

QCoro::Task<Coverage> SampleCanonService::coverage()
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<QList<SourceChange>> SampleCanonService::sourceChanges(std::optional<QString>)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<QList<OpenQuestion>> SampleCanonService::openQuestions(std::optional<OpenQuestion::Status>)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<OpenQuestion> SampleCanonService::updateQuestion(QUuid, QuestionUpdate)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

} // namespace wenlo
