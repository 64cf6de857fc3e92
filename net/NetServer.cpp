#include "net/NetServer.h"

#include <cerrno>
#include <cstring>

#include "engine/platform/Report.h"
#include "sys/net/Socket.h"
#include "sys/thread/Ticker.h"

NetServer::NetServer() : m_ticker(std::make_unique<sys::Ticker>()) { sys::socketStartup(); }

NetServer::~NetServer() {
    shutdownListener();
    stopServing();
    sys::socketCleanup();
}

void NetServer::startServing() {
    {
        std::lock_guard<std::mutex> guard(m_connectionsLock);
        m_listenerShut = false;
    }
    // Outside the lock: stopping a ticker waits for a tick, and a tick takes the lock.
    m_ticker->start(signOfLifePeriod(m_silenceLimitMs), [this] { tickConnections(); });
}

bool NetServer::listenOn(uint16_t port) {
    std::lock_guard<std::mutex> guard(m_connectionsLock);
    if (socketHandle() != sys::INVALID_SOCKET_HANDLE) return true;
    int socket = sys::createTcpSocket();
    bool listening = socket != sys::INVALID_SOCKET_HANDLE;
    if (listening) {
        // A restart must not wait for the last run's connections to leave TIME_WAIT.
        sys::setReuseAddress(socket);
        listening = sys::bindAnyAddress(socket, port) && sys::listenSocket(socket);
    }
    if (!listening) {
        const int reason = errno;
        // An unbound socket is not kept, so the next attempt binds afresh.
        sys::closeSocket(socket);
        // Said once: the accept loop tries again every second. One write, as the accept thread shares the log.
        if (!m_listenFailed)
            g_logStream << formatStatic("cannot listen on port %u: %s\n", unsigned(port), std::strerror(reason));
        m_listenFailed = true;
        m_listenError = reason;
        return false;
    }
    if (m_listenFailed) g_logStream << formatStatic("listening on port %u at last\n", unsigned(port));
    m_listenFailed = false;
    sys::setNoDelay(socket);
    m_boundPort = sys::boundPort(socket);
    adoptSocket(socket);
    if (m_listenerShut) endConnection();
    return true;
}

bool NetServer::isPortTaken() {
    std::lock_guard<std::mutex> guard(m_connectionsLock);
    return m_listenFailed && m_listenError == EADDRINUSE;
}

bool NetServer::acceptConnection(uint16_t port) {
    if (!isConnected() && !listenOn(port)) return false;
    reapConnections();
    uint32_t peer = 0;
    int socket = sys::acceptSocket(socketHandle(), peer);
    if (socket == sys::INVALID_SOCKET_HANDLE) return false;
    if (!makeRoom()) {
        sys::closeSocket(socket);
        return true;
    }
    sys::setNoDelay(socket);
    std::unique_ptr<NetServerConnection> connection = createConnection(socket);
    connection->onConnect(peer);
    connection->start();
    std::lock_guard<std::mutex> guard(m_connectionsLock);
    m_connections.push_back(std::move(connection));
    return true;
}

std::unique_ptr<NetServerConnection> NetServer::createConnection(int socket) {
    return std::make_unique<NetServerConnection>(socket);
}

size_t NetServer::getConnectionCount() {
    std::lock_guard<std::mutex> guard(m_connectionsLock);
    return countOpen();
}

size_t NetServer::countOpen() {
    size_t open = 0;
    for (auto& connection : m_connections) open += !connection->isLeaving();
    return open;
}

bool NetServer::makeRoom() {
    std::lock_guard<std::mutex> guard(m_connectionsLock);
    if (countOpen() < MAX_CONNECTIONS) return true;
    // The list is in order of acceptance.
    for (auto& connection : m_connections) {
        if (connection->isLeaving() || !connection->mayGiveWay()) continue;
        connection->drop();
        return true;
    }
    return false;
}

void NetServer::shutdownListener() {
    std::lock_guard<std::mutex> guard(m_connectionsLock);
    m_listenerShut = true;
    endConnection();
}

void NetServer::tickConnections() {
    std::lock_guard<std::mutex> guard(m_connectionsLock);
    for (auto& connection : m_connections)
        if (!connection->isLeaving()) connection->onTick(m_silenceLimitMs);
}

void NetServer::stopServing() {
    m_ticker->stop();
    std::vector<std::unique_ptr<NetServerConnection>> connections;
    {
        std::lock_guard<std::mutex> guard(m_connectionsLock);
        connections.swap(m_connections);
    }
    for (auto& connection : connections) connection->drop();
    for (auto& connection : connections) connection->close();
    // No thread accepts any more, so the descriptor cannot be in use; the next start binds afresh.
    closeConnection();
    m_boundPort = 0;
}

void NetServer::reapConnections() {
    std::vector<std::unique_ptr<NetServerConnection>> finished;
    {
        std::lock_guard<std::mutex> guard(m_connectionsLock);
        for (auto it = m_connections.begin(); it != m_connections.end();) {
            if ((*it)->isFinished()) {
                finished.push_back(std::move(*it));
                it = m_connections.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& connection : finished) connection->close();
}
