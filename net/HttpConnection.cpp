/*
 * Gives each connection a system resolver from construction and lets setResolver replace it,
 * requiring that the replacement is not null.
 */
#include "net/HttpConnection.h"

#include "core/Precondition.h"

HttpConnection::HttpConnection(const String& host, uint16_t port)
    : m_host(host), m_port(port), m_resolver(RefPtr<HostResolver>::adopt(new SystemResolver())) {}

void HttpConnection::setResolver(const RefPtr<HostResolver>& resolver) {
    bloopRequire(resolver != nullptr, "HttpConnection::setResolver: a null resolver");
    m_resolver = resolver;
}
