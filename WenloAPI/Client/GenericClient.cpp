/*
 * Runs a prepared request through the middlewares down to the transport and records what failed on
 * the way. pass starts step at index 0; each step gives its middleware a next that runs the step
 * after it, and the step past the last middleware sends. One ClientError is shared by pointer
 * along the chain: the layer that fails fills it and throws Described, the steps outside it pass
 * that on, and pass throws the finished error.
 */
#include "GenericClient.h"

namespace wenlo::OpenAPI {

namespace {

// Marks a failure already described, so that outer middlewares pass it on.
struct Described {
};

} // namespace

GenericClient::GenericClient(QUrl serverUrl, std::shared_ptr<ClientTransport> transport,
                             std::vector<std::shared_ptr<ClientMiddleware>> middlewares)
    : m_serverUrl(std::move(serverUrl)), m_transport(std::move(transport)), m_middlewares(std::move(middlewares))
{
}

// error belongs to the caller, whose coroutine frame keeps it alive while this task is awaited;
// the steps write into it through the pointer.
QCoro::Task<HttpExchange> GenericClient::pass(HttpRequest request, std::optional<QByteArray> body,
                                              ClientError &error) const
{
    try {
        HttpExchange exchange = co_await step(0, std::move(request), std::move(body), m_serverUrl, &error);
        co_return exchange;
    } catch (const Described &) {
    }
    // Reached only after a Described was caught, since the good case has returned. By then a step
    // has filled in the cause, and the throw sends out a copy.
    throw error;
}

QCoro::Task<HttpExchange> GenericClient::step(size_t index, HttpRequest request, std::optional<QByteArray> body,
                                              QUrl serverUrl, ClientError *error) const
{
    // With two middlewares, indexes 0 and 1 intercept and index 2 lands here; with none, index 0
    // does at once.
    if (index == m_middlewares.size()) {
        try {
            HttpExchange exchange =
                co_await m_transport->send(std::move(request), std::move(body), std::move(serverUrl), error->operationId);
            co_return exchange;
        } catch (...) {
            error->causeDescription = QStringLiteral("Transport threw an error.");
            error->underlyingError = std::current_exception();
        }
        throw Described {};
    }
    const auto &middleware = m_middlewares[index];
    // The lambda is no coroutine itself: it reads its captures before it returns, and step's frame
    // then holds its own copies. A middleware may therefore call next more than once, each time
    // running the rest of the chain.
    Next next = [this, index, error](HttpRequest nextRequest, std::optional<QByteArray> nextBody,
                                     QUrl nextUrl) -> QCoro::Task<HttpExchange> {
        return step(index + 1, std::move(nextRequest), std::move(nextBody), std::move(nextUrl), error);
    };
    try {
        HttpExchange exchange = co_await middleware->intercept(std::move(request), std::move(body),
                                                               std::move(serverUrl), error->operationId, next);
        co_return exchange;
    } catch (const Described &) {
        // A deeper layer has already described the failure; filling error again would blame this
        // middleware for it.
        throw;
    } catch (...) {
        error->causeDescription = QStringLiteral("Middleware of type '%1' threw an error.").arg(middleware->name());
        error->underlyingError = std::current_exception();
    }
    throw Described {};
}

} // namespace wenlo::OpenAPI
