#pragma once

// A TCP server on 127.0.0.1 inside a test, playing one script per
// connection. It binds port 0 and reads the port back, so tests never
// collide. One thread accepts the connections one after another, at most as
// many as there are scripts, and plays script i on connection i; it records
// each request it reads and counts the connections.
//
// Every wait of the thread is bounded and ends at once when the server
// stops, so finish() and the destructor always return.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackServer {
public:
    struct Step {
        enum Kind { ReadRequest, Send, Trickle, Silence, Reset };
        Kind kind;
        std::string bytes;
        // Send: bytes per piece (0: all at once) and the pause before each.
        size_t pieceSize = 0;
        int delayMs = 0;
    };
    typedef std::vector<Step> Script;

    // Reads a request head and as much body as its Content-Length says.
    static Step readRequest();
    static Step send(const std::string& bytes, size_t pieceSize = 0, int delayMs = 0);
    // A byte every 50 ms, without end, until the client goes away.
    static Step trickle();
    // Nothing until the client closes (at most 10 s).
    static Step silence();
    // Waits for the client's first bytes, then closes with SO_LINGER 0
    // without reading them, so the client sees a reset.
    static Step reset();
    // Reads the request, sends reply, closes.
    static Script answer(const std::string& reply);

    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    uint16_t port() const { return m_port; }

    // Starts the thread; called once.
    void start(const std::vector<Script>& scripts);
    // Waits at most boundMs for every script to be played, then stops; false
    // when the bound ran out first.
    bool finish(int boundMs = 20000);
    // Stops the thread at once; connections waiting to be accepted still
    // count.
    void stop();

    int connectionCount() const { return m_connections.load(); }
    std::vector<std::string> requests() const;
    // Silence and trickle steps that ended because the client closed.
    int clientCloses() const { return m_clientCloses.load(); }

private:
    void run(std::vector<Script> scripts);
    void play(int socket, const Script& script);
    // Waits for events on socket (or, with socket -1, just waits) at most
    // ms; false when stopping or when the time ran out.
    bool waitReady(int socket, short events, int ms);
    bool sendAll(int socket, const char* data, size_t size);
    void readRequest(int socket);

    int m_listener = -1;
    int m_wake[2] = {-1, -1};
    uint16_t m_port = 0;
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};
    std::mutex m_doneMutex;
    std::condition_variable m_doneSignal;
    bool m_done = false;
    std::atomic<int> m_connections{0};
    std::atomic<int> m_clientCloses{0};
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requests;
};
