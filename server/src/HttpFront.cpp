/*
 * Serves HTTP/1 from a listener loop and one event loop per worker thread, each with its own
 * store. The listener hands a new socket to the worker with the fewest connections, where a
 * Session reads, parses, answers and then waits for the next request or closes. Requests that may
 * write go to a writer loop, if there is one, and the reply is posted back, so a session's parser
 * and socket stay with one thread while the loops run. Workers must be started before run, because
 * accepting picks one of them. The threads share atomic counters, the locked access log and the
 * settings.
 */
#include "HttpFront.h"

#include "NewsStore.h"

#include <QFile>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <cerrno>
#include <cstring>
#include <future>
#include <list>
#include <optional>
#include <sys/resource.h>
#include <thread>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;

namespace {
const char* reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 413:
        return "Payload Too Large";
    case 414:
        return "URI Too Long";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 503:
        return "Service Unavailable";
    default:
        return "Unknown";
    }
}

// Control characters and quotes never reach the log as they are, so one request stays one line.
void appendPrintable(QByteArray& out, QByteArrayView text) {
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7f || c == '"' || c == '\\')
            out.append("\\x").append(QByteArray::number(u, 16).rightJustified(2, '0'));
        else
            out.append(c);
    }
}

QByteArray bytes(beast::string_view s) {
    return QByteArray(s.data(), qsizetype(s.size()));
}

// Answers for what never reaches the handlers; each ends the connection.
struct Refusal {
    int status;
    const char* text;
};
constexpr Refusal BAD_REQUEST{400, "malformed request\n"};
constexpr Refusal TIMED_OUT{408, "request not received in time\n"};
constexpr Refusal TOO_LARGE{413, "request body larger than 64 KiB\n"};
constexpr Refusal LONG_LINE{414, "request line longer than 8 KiB\n"};
constexpr Refusal LONG_HEADER{431, "request headers larger than 16 KiB\n"};
} // namespace

QByteArray commonLogLine(const QByteArray& host, const QDateTime& when, const QByteArray& requestLine,
                         int status, qsizetype bytes) {
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Formatted once per second and thread.
    thread_local qint64 second = -1;
    thread_local QByteArray stamp;
    if (const qint64 now = when.toSecsSinceEpoch(); now != second) {
        second = now;
        const QDateTime utc = when.toUTC();
        const QDate d = utc.date();
        stamp = QByteArray::number(d.day()).rightJustified(2, '0') + '/' + months[d.month() - 1] + '/' +
                QByteArray::number(d.year()) + ':' + utc.time().toString(u"HH:mm:ss").toLatin1() + " +0000";
    }
    QByteArray out;
    out.reserve(host.size() + requestLine.size() + 64);
    out.append(host).append(" - - [").append(stamp).append("] \"");
    appendPrintable(out, requestLine);
    out.append("\" ").append(QByteArray::number(status)).append(' ');
    // Zero is logged as "-", which is also what a HEAD request gets, since replied passes 0 for
    // it.
    out.append(bytes > 0 ? QByteArray::number(bytes) : QByteArray("-")).append('\n');
    return out;
}

// stdout belongs to the process, so it is not closed here.
AccessLog::~AccessLog() {
    if (m_file && m_file != stdout) std::fclose(m_file);
}

bool AccessLog::open(const QString& path, QString* error) {
    m_path = path;
    if (path.isEmpty()) {
        std::lock_guard lock(m_mutex);
        m_file = stdout;
        return true;
    }
    return reopen(error);
}

bool AccessLog::reopen(QString* error) {
    if (m_path.isEmpty()) return true;
    // The new file is opened before the old one is closed, so a failed open leaves logging as it
    // was. It happens outside the lock, so writers wait only for the swap.
    std::FILE* file = std::fopen(QFile::encodeName(m_path).constData(), "a");
    if (!file) {
        if (error) *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    std::lock_guard lock(m_mutex);
    if (m_file && m_file != stdout) std::fclose(m_file);
    m_file = file;
    return true;
}

void AccessLog::write(const char* data, size_t size) {
    // Keeps batches from different workers apart and stops reopen from closing the file in the
    // middle of a write. open must have succeeded before, as m_file is used unchecked.
    std::lock_guard lock(m_mutex);
    std::fwrite(data, 1, size, m_file);
    std::fflush(m_file);
}

namespace {
class Session;

// One thread: its event loop, its database, its connections.
struct Worker {
    HttpFront::Impl& front;
    // Owned by the worker's thread function, which sets this before the loop runs and clears it
    // afterwards.
    NewsStore* store = nullptr;
    std::atomic<int> open{0};    // connections, counted by the listener when it hands one over
    std::atomic<int> waiting{0}; // of those, how many wait for a request
    std::list<Session*> idle;    // waiting for a request, the longest waiting first
    // Every constructed session of this worker, without ownership: the constructor enters it and
    // the destructor takes it out.
    std::list<Session*> all;
    std::string log; // access lines not yet written
    // Declared after the lists and counters so that it is destroyed before them: dropping its
    // queued handlers can destroy sessions, whose destructors still use those members.
    asio::io_context io{1};
    asio::steady_timer sweep{io}; // checks the connections' deadlines
    std::thread thread;

    explicit Worker(HttpFront::Impl& f) : front(f) {}
    void evictOldest();
    void sweepDeadlines();
    void logLine(const QByteArray& line);
};
} // namespace

struct HttpFront::Impl {
    ServerHandlers::Config config;
    Limits limits;
    AccessLog& log;
    // Delay in milliseconds by news offset; empty means replies go out at once.
    QHash<int, int> delays;
    asio::io_context io{1};
    tcp::acceptor acceptor{io};
    asio::steady_timer retry{io};
    std::vector<std::unique_ptr<Worker>> workers;
    std::unique_ptr<Worker> writer; // runs the requests that may write

    Impl(ServerHandlers::Config c, Limits l, AccessLog& a) : config(std::move(c)), limits(l), log(a) {}
    void accept();
    Worker& leastLoaded();
    int openConnections() const;
};

namespace {
using Clock = std::chrono::steady_clock;

// One connection. Its pending handlers hold the shared_ptrs that keep it alive, so it is destroyed
// once no read, write, timer or queued request refers to it. The worker's lists hold bare
// pointers, which the destructor removes.
class Session : public std::enable_shared_from_this<Session> {
public:
    friend struct Worker;
    Session(Worker& worker, tcp::socket socket)
        : m_worker(worker), m_socket(std::move(socket)), m_timer(worker.io),
          m_buffer(size_t(worker.front.limits.maxHeader) + 8192) {
        // The peer may already be gone; its address then stays empty instead of throwing.
        beast::error_code ec;
        const auto peer = m_socket.remote_endpoint(ec);
        if (!ec) m_peer = QByteArray::fromStdString(peer.address().to_string());
        m_allPos = m_worker.all.insert(m_worker.all.end(), this);
    }
    ~Session() {
        m_worker.all.erase(m_allPos);
        leaveIdle();
        release();
    }
    void start() { waitForRequest(); }
    void evict() { closeNow(); }

private:
    // Idle waits for the first byte of a further request, Header for the end of the header, Body
    // for the rest. Reply covers handling and sending, and Closing discards input until the socket
    // is closed.
    enum class Phase { Idle, Header, Body, Reply, Closing };
    const HttpFront::Limits& limits() const { return m_worker.front.limits; }

    // Deadlines are checked by the worker's sweep: a timer per connection would cost system calls
    // on every request.
    void arm(int ms) { m_deadline = Clock::now() + std::chrono::milliseconds(ms); }
    bool expired(Clock::time_point now) const { return m_deadline <= now; }
    void timedOut() {
        // Keeps the next sweep from reporting the same deadline again; a refusal arms a new one
        // when it sends. A header with unparsed bytes or an unfinished body is answered with 408,
        // while anything else, such as a reply the client does not take, is simply closed.
        m_deadline = Clock::time_point::max();
        if (m_phase == Phase::Header && m_buffer.size() > 0) return refuse(TIMED_OUT, "-");
        if (m_phase == Phase::Body) return refuse(TIMED_OUT, sentLine());
        closeNow();
    }

    // The request line as sent, for the log; "-" before one has arrived.
    QByteArray sentLine() const { return m_requestLine.isEmpty() ? QByteArray("-") : m_requestLine; }

    // With leaveIdle, keeps the list, the flag and the atomic count in step. Both may be called
    // repeatedly; m_idlePos is valid only while m_idle is set. Adding at the end leaves the
    // longest waiting session in front.
    void enterIdle() {
        if (m_idle) return;
        m_idlePos = m_worker.idle.insert(m_worker.idle.end(), this);
        m_idle = true;
        ++m_worker.waiting;
    }
    void leaveIdle() {
        if (!m_idle) return;
        m_worker.idle.erase(m_idlePos);
        m_idle = false;
        --m_worker.waiting;
    }

    void waitForRequest() {
        // A Beast parser reads a single message, so each request needs a new one.
        m_parser.emplace();
        m_parser->header_limit(std::uint32_t(limits().maxHeader));
        m_parser->body_limit(std::uint64_t(ServerHandlers::MAX_BODY));
        // Lets one put call go on from the header into the body.
        m_parser->eager(true);
        m_requestLine.clear();
        m_headerBytes = 0;
        // The session stays in this list until its header is complete, so a slow header can still
        // be evicted.
        enterIdle();
        // The first request is due at once; a kept-alive connection may wait longer for the next.
        if (m_served == 0 || m_buffer.size() > 0) {
            m_phase = Phase::Header;
            arm(limits().headerTimeoutMs);
        } else {
            m_phase = Phase::Idle;
            arm(limits().idleTimeoutMs);
        }
        // Bytes left over from the last read already belong to the next request. Waiting for the
        // socket first could stall, as the client may have nothing more to send.
        if (m_buffer.size() > 0)
            parse();
        else
            readSome();
    }

    void readSome() {
        // Happens after a timeout: the read begun before the refusal is still outstanding when
        // lingerClose asks for more.
        if (m_reading) return; // the pending read goes on serving the new phase
        m_reading = true;
        // The buffer holds maxHeader + 8192 bytes, so an unfinished header just below the limit
        // still leaves room for a full read.
        const size_t room = m_buffer.max_size() - m_buffer.size();
        m_socket.async_read_some(
            m_buffer.prepare(std::min<size_t>(room, 8192)),
            [self = shared_from_this()](beast::error_code ec, size_t n) { self->received(ec, n); });
    }
    void received(beast::error_code ec, size_t n) {
        m_reading = false;
        // End of stream arrives as an error too, so a client that hangs up between requests ends
        // here.
        if (ec) return closeNow();
        m_buffer.commit(n);
        // Input is thrown away until the client closes or the deadline set by lingerClose passes.
        if (m_phase == Phase::Closing) {
            m_buffer.clear();
            return readSome();
        }
        if (m_phase == Phase::Reply) return; // a refusal on a timeout is being sent; the rest is dropped
        if (m_phase == Phase::Idle) {
            m_phase = Phase::Header;
            arm(limits().headerTimeoutMs);
        }
        parse();
    }

    // Feeds the buffer to the parser until the request is complete, more bytes are needed or it is
    // refused. What the parser leaves unconsumed, such as half a header line, stays in the buffer
    // for the next call.
    void parse() {
        const auto* data = static_cast<const char*>(m_buffer.data().data());
        size_t window = m_buffer.size();
        if (m_phase == Phase::Header) {
            // The request line is taken before Beast sees it, so its length is checked even
            // without a line end and a later refusal can log it.
            if (m_requestLine.isEmpty()) {
                const size_t nl = std::string_view(data, window).find('\n');
                const size_t lineEnd = nl == std::string_view::npos ? window : nl;
                // The extra 1 allows for the '\r'. With a limit of 8192, a line of 8192 characters
                // plus '\r' has its '\n' at index 8193, which still passes.
                if (lineEnd > size_t(limits().maxRequestLine) + 1) return refuse(LONG_LINE, "-");
                if (nl != std::string_view::npos)
                    m_requestLine = QByteArray(data, qsizetype(nl > 0 && data[nl - 1] == '\r' ? nl - 1 : nl));
            }
            // Beast takes complete header lines as they come, so its own limit is per call: the cap on
            // the whole header is kept here.
            window = std::min(window, size_t(limits().maxHeader) - m_headerBytes);
        }
        beast::error_code ec;
        const size_t used = m_parser->put(asio::buffer(data, window), ec);
        m_buffer.consume(used);
        if (m_phase == Phase::Header) {
            m_headerBytes += used;
            // Counts the unfinished line as well. With a limit of 16384, 16000 bytes taken and 384
            // pending in an unfinished line, the sum reaches the limit and the header is refused.
            if (ec == http::error::need_more && m_headerBytes + (window - used) >= size_t(limits().maxHeader))
                ec = http::error::header_limit;
        }
        // Not a failure, only a request for more input.
        if (ec == http::error::need_more) ec = {};
        if (ec == http::error::header_limit) return refuse(LONG_HEADER, sentLine());
        if (ec == http::error::body_limit) return refuse(TOO_LARGE, "-");
        if (ec) return refuse(BAD_REQUEST, sentLine());
        if (m_phase == Phase::Header && m_parser->is_header_done()) {
            const auto& req = m_parser->get();
            // A body framed by anything but chunked cannot be told apart from the next request.
            if (req.count(http::field::transfer_encoding) > 0 && !m_parser->chunked())
                return refuse(BAD_REQUEST, sentLine());
            m_phase = Phase::Body;
            // From here on the session can no longer be evicted to make room.
            leaveIdle();
            if (!m_parser->is_done()) arm(limits().bodyTimeoutMs);
        }
        if (m_parser->is_done()) return respond();
        // Body bytes beyond the header window may still be waiting. Without the check on `used`,
        // an incomplete line that the parser cannot take yet would make this recurse without end.
        if (m_buffer.size() > 0 && used > 0) return parse();
        readSome();
    }

    void respond() {
        leaveIdle();
        m_phase = Phase::Reply;
        ++m_served;
        const auto& req = m_parser->get();
        ServerHandlers::Request r;
        r.method = bytes(req.method_string());
        const QByteArray target = bytes(req.target());
        // Splits at the first '?': "/a?b?c" gives the path "/a" and the query "b?c".
        const qsizetype q = target.indexOf('?');
        r.path = q < 0 ? target : target.left(q);
        r.query = q < 0 ? QByteArray() : target.mid(q + 1);
        r.body = QByteArray::fromStdString(req.body());
        r.peer = m_peer;
        // Repeated headers are joined in the order received, as one comma-separated list.
        const auto forwarded = req.equal_range("X-Forwarded-For");
        for (auto it = forwarded.first; it != forwarded.second; ++it)
            r.forwardedFor += (r.forwardedFor.isEmpty() ? "" : ", ") + bytes(it->value());
        m_keepAlive = req.keep_alive();

        // No deadline applies while the handler runs or a test delay passes; send sets the next
        // one.
        m_deadline = Clock::time_point::max();
        HttpFront::Impl& front = m_worker.front;
        // What may write goes to the writing thread, so news never waits behind a database lock.
        const bool writes = (r.method != "GET" && r.method != "HEAD") || r.path.endsWith("/testMessage.php");
        if (!writes || !front.writer)
            return replied(r, ServerHandlers::handle(r, *m_worker.store, front.config, now()));
        // `self` keeps the session alive while the request is queued. The handler uses the
        // writer's own store, and the second post returns to the session's loop before its state
        // is touched.
        asio::post(front.writer->io, [self = shared_from_this(), r = std::move(r), &front]() mutable {
            auto reply = ServerHandlers::handle(r, *front.writer->store, front.config, now());
            // Taken before the capture below moves `self` away.
            Worker& home = self->m_worker;
            asio::post(home.io, [self = std::move(self), r = std::move(r), reply = std::move(reply)] {
                self->replied(r, reply);
            });
        });
    }
    static QDateTime now() { return QDateTime::currentDateTimeUtc(); }

    void replied(const ServerHandlers::Request& r, const ServerHandlers::Reply& reply) {
        if (m_phase != Phase::Reply) return; // closed meanwhile
        HttpFront::Impl& front = m_worker.front;
        // The parser still holds this request, because waitForRequest replaces it only after the
        // reply is sent.
        const auto& req = m_parser->get();
        const QByteArray target = bytes(req.target());
        const bool head = r.method == "HEAD";
        const char* protocol = req.version() == 10 ? " HTTP/1.0" : " HTTP/1.1";
        m_worker.logLine(commonLogLine(
            m_peer, now(), r.method + ' ' + (target.isEmpty() ? QByteArray("/") : target) + protocol,
            reply.status, head ? 0 : reply.body.size()));
        compose(reply.status, reply.contentType, reply.body, head);

        int delay = -1;
        if (!front.delays.isEmpty() && r.path == "/projects/api")
            if (const auto offset = ServerHandlers::newsOffset(r.query))
                delay = front.delays.value(*offset, -1);
        // -1 means no delay is set for this offset; a configured 0 still goes through the timer.
        if (delay < 0) return send();
        m_timer.expires_after(std::chrono::milliseconds(delay));
        m_timer.async_wait([self = shared_from_this()](beast::error_code ec) {
            // closeNow cancels the timer, which arrives here as an error, so nothing is sent on a
            // closed socket.
            if (!ec) self->send();
        });
    }

    // Fills m_out, which must stay unchanged until sent runs, because the asynchronous write
    // refers to it without copying. For HEAD the length is still that of the full body, though the
    // body is left out.
    void compose(int status, const QByteArray& type, const QByteArray& body, bool head) {
        m_out.clear();
        m_out.reserve(160 + size_t(type.size() + body.size()));
        m_out.append("HTTP/1.1 ").append(std::to_string(status)).append(" ").append(reason(status));
        m_out.append("\r\nContent-Type: ").append(type.constData(), size_t(type.size()));
        m_out.append("\r\nContent-Length: ").append(std::to_string(body.size())).append("\r\n");
        // HTTP/1.1 connections persist by default, so only closing is announced; an HTTP/1.0
        // client has to be told that the connection stays open.
        if (!m_keepAlive)
            m_out.append("Connection: close\r\n");
        else if (m_parser->get().version() == 10)
            m_out.append("Connection: keep-alive\r\n");
        m_out.append("\r\n");
        if (!head) m_out.append(body.constData(), size_t(body.size()));
    }

    void send() {
        // Also bounds the write: in the Reply phase an expired deadline closes the connection.
        arm(limits().bodyTimeoutMs);
        asio::async_write(m_socket, asio::buffer(m_out),
                          [self = shared_from_this()](beast::error_code ec, size_t) { self->sent(ec); });
    }
    void sent(beast::error_code ec) {
        if (ec) return closeNow();
        if (m_out.capacity() > 64 * 1024) std::string().swap(m_out); // a picture's worth is not kept
        if (!m_keepAlive) return lingerClose();
        waitForRequest();
    }

    // Answers and ends the connection: whatever else the client sent cannot be trusted to be framed.
    void refuse(const Refusal& why, const QByteArray& requestLine) {
        leaveIdle();
        m_phase = Phase::Reply;
        // Makes compose announce the close and sent go on to lingerClose instead of another
        // request.
        m_keepAlive = false;
        m_worker.logLine(commonLogLine(m_peer, QDateTime::currentDateTimeUtc(), requestLine, why.status,
                                       qsizetype(std::strlen(why.text))));
        compose(why.status, "text/plain; charset=utf-8", QByteArray(why.text), false);
        send();
    }

    // Half-closes and reads what is still coming for a moment, so the reply is not lost to a reset.
    void lingerClose() {
        m_phase = Phase::Closing;
        beast::error_code ec;
        m_socket.shutdown(tcp::socket::shutdown_send, ec);
        if (ec) return closeNow();
        m_buffer.clear();
        // Set once and not renewed by arriving bytes, so a client that keeps sending is cut off
        // after at most about two seconds.
        arm(std::min(limits().headerTimeoutMs, 2000));
        readSome();
    }

    // The descriptor is free once closed, before the last handler lets the session go.
    void release() {
        // The flag lets the count drop only once, whether closeNow or the destructor comes first.
        if (m_counted) --m_worker.open;
        m_counted = false;
    }

    // May run more than once: closing aborts a pending read, whose handler calls this again. The
    // object lives on until such handlers have finished.
    void closeNow() {
        leaveIdle();
        release();
        // A reply still on its way from the writer finds this phase and is dropped by replied.
        m_phase = Phase::Closing;
        beast::error_code ec;
        m_socket.close(ec);
        m_timer.cancel();
        m_deadline = Clock::time_point::max();
    }

    Worker& m_worker;
    tcp::socket m_socket;
    asio::steady_timer m_timer; // the test delays only
    Clock::time_point m_deadline = Clock::time_point::max();
    // List iterators stay valid while other entries come and go, so a session can remove itself
    // without a search.
    std::list<Session*>::iterator m_allPos;
    beast::flat_buffer m_buffer;
    std::optional<http::request_parser<http::string_body>> m_parser;
    std::string m_out;
    QByteArray m_peer, m_requestLine;
    Phase m_phase = Phase::Header;
    size_t m_headerBytes = 0; // of this request's header, taken by the parser
    int m_served = 0;
    bool m_keepAlive = false;
    bool m_idle = false;
    bool m_counted = true; // in the worker's count of open connections
    bool m_reading = false;
    std::list<Session*>::iterator m_idlePos;
};

void Worker::sweepDeadlines() {
    const auto now = Clock::now();
    // Holding the due sessions first is needed because timing out can destroy a session and so
    // change `all` during the walk.
    std::vector<std::shared_ptr<Session>> due;
    for (Session* s : all)
        if (s->expired(now))
            if (auto held = s->weak_from_this().lock()) due.push_back(std::move(held));
    for (const auto& s : due)
        s->timedOut();
    // Deadlines are therefore noticed up to about 100 ms late.
    sweep.expires_after(std::chrono::milliseconds(100));
    sweep.async_wait([this](beast::error_code ec) {
        if (!ec) sweepDeadlines();
    });
}

void Worker::evictOldest() {
    // Must run on this worker's thread, as the list has no lock. The evicted session takes itself
    // out of the list.
    if (!idle.empty()) idle.front()->evict();
}

// Only the first line of a batch posts the write. The posted handler cannot run before the current
// one returns, so it finds that line and those added after it.
void Worker::logLine(const QByteArray& line) {
    // Lines from one turn of the event loop go out in one write.
    if (log.empty())
        asio::post(io, [this] {
            front.log.write(log.data(), log.size());
            log.clear();
        });
    log.append(line.constData(), size_t(line.size()));
}
} // namespace

// Needs at least one worker; on a tie the earliest wins.
Worker& HttpFront::Impl::leastLoaded() {
    Worker* best = workers.front().get();
    for (const auto& w : workers)
        if (w->open < best->open) best = w.get();
    return *best;
}

int HttpFront::Impl::openConnections() const {
    int n = 0;
    for (const auto& w : workers)
        n += w->open;
    return n;
}

void HttpFront::Impl::accept() {
    if (!acceptor.is_open()) return; // stopping
    // Chosen before a connection arrives, because the socket is created on that worker's loop.
    Worker& worker = leastLoaded();
    acceptor.async_accept(worker.io, [this, &worker](beast::error_code ec, tcp::socket socket) {
        if (ec == asio::error::operation_aborted) return;
        const bool outOfFiles = ec == asio::error::no_descriptors || ec.value() == ENFILE ||
                                ec == asio::error::no_buffer_space || ec == asio::error::no_memory;
        if (!ec) {
            // Counted here and not in Session, so the next choice of worker and the limit check
            // see it before the worker has run.
            ++worker.open;
            beast::error_code ignored;
            socket.set_option(tcp::no_delay(true), ignored);
            // The session is built on the worker's thread, which alone changes that worker's
            // lists.
            asio::post(worker.io, [&worker, s = std::move(socket)]() mutable {
                std::make_shared<Session>(worker, std::move(s))->start();
            });
        }
        // With a limit of 100 the 101st connection is still accepted; only then is a waiting one
        // evicted before accepting goes on. Other accept errors lead straight to the next attempt.
        if (!outOfFiles && openConnections() <= limits.maxConnections) return accept();
        // Near the open-file limit the connection that has waited longest for a request makes room,
        // and the next is accepted once it has.
        Worker* most = workers.front().get();
        for (const auto& w : workers)
            if (w->waiting > most->waiting) most = w.get();
        // The idle list belongs to the worker, so the eviction runs there and control then returns
        // to the listener's loop.
        asio::post(most->io, [this, most, outOfFiles] {
            most->evictOldest();
            asio::post(io, [this, outOfFiles] {
                if (!outOfFiles) return accept();
                // Nothing may have been idle: try again a little later rather than spin.
                retry.expires_after(std::chrono::milliseconds(10));
                retry.async_wait([this](beast::error_code e) {
                    if (!e) accept();
                });
            });
        });
    });
}

HttpFront::HttpFront(ServerHandlers::Config config, Limits limits, AccessLog& log)
    : d(std::make_unique<Impl>(std::move(config), limits, log)) {
    // Zero or less asks for a limit derived from the process's open-file limit.
    if (d->limits.maxConnections <= 0) {
        // Every connection is a descriptor; some stay for the database, files being served and logs.
        rlimit files{};
        getrlimit(RLIMIT_NOFILE, &files);
        if (files.rlim_cur < files.rlim_max) {
            files.rlim_cur = files.rlim_max;
            setrlimit(RLIMIT_NOFILE, &files);
            // Read again, since raising the limit may have failed.
            getrlimit(RLIMIT_NOFILE, &files);
        }
        const rlim_t usable = files.rlim_cur == RLIM_INFINITY ? 1 << 20 : files.rlim_cur;
        // A limit of 1024 files allows 960 connections. The lower clamp keeps the result at 16 or
        // more.
        d->limits.maxConnections = int(std::clamp<rlim_t>(usable, 80, 1 << 20) - 64);
    }
}

HttpFront::~HttpFront() {
    // The pending accept holds a socket of a worker's event loop: it ends before the workers do.
    beast::error_code ec;
    d->acceptor.close(ec);
    d->retry.cancel();
    // run leaves the loop stopped, and a stopped loop polls nothing until it is restarted. The
    // poll lets the cancelled accept handler finish and give up its socket.
    d->io.restart();
    d->io.poll();
    std::vector<Worker*> all;
    for (const auto& w : d->workers)
        all.push_back(w.get());
    if (d->writer) all.push_back(d->writer.get());
    for (Worker* w : all) {
        w->io.stop();
        // The threads must have ended before their logs are read and their sessions destroyed
        // here.
        if (w->thread.joinable()) w->thread.join();
    }
    for (Worker* w : all)
        if (!w->log.empty()) d->log.write(w->log.data(), w->log.size());
    // Requests queued for the writer hold connections of the other workers: they go first.
    d->writer.reset();
    d->workers.clear();
}

// Reads pairs of offset and milliseconds, such as "0:500,20:2000". A repeated offset keeps its
// last value, and empty text clears the delays. On false, pairs before the bad one remain set.
// Workers read the map without a lock, so set it before accepting starts.
bool HttpFront::setDelays(const QString& text) {
    d->delays.clear();
    for (const QString& pair : text.split(u',', Qt::SkipEmptyParts)) {
        const QStringList parts = pair.split(u':');
        bool okOffset = false, okMs = false;
        const int offset = parts.value(0).trimmed().toInt(&okOffset);
        const int ms = parts.value(1).trimmed().toInt(&okMs);
        if (parts.size() != 2 || !okOffset || !okMs || offset < 0 || ms < 0) return false;
        d->delays.insert(offset, ms);
    }
    return true;
}

// Takes a numeric address, not a host name. Each step runs only if the one before succeeded, so
// `ec` keeps the first error. Connections queue in the system until run starts accepting.
bool HttpFront::listen(const QString& host, quint16 port, QString* error) {
    beast::error_code ec;
    const auto address = asio::ip::make_address(host.toStdString(), ec);
    const tcp::endpoint endpoint(address, port);
    if (!ec) d->acceptor.open(endpoint.protocol(), ec);
    if (!ec) d->acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) d->acceptor.bind(endpoint, ec);
    if (!ec) d->acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec && error) *error = QString::fromStdString(ec.message());
    return !ec;
}

quint16 HttpFront::port() const {
    beast::error_code ec;
    return d->acceptor.local_endpoint(ec).port();
}

void HttpFront::setPublicUrl(const QByteArray& url) {
    // Handlers read the configuration without a lock, so this belongs before accepting starts.
    d->config.publicUrl = url;
}

namespace {
// Starts `w`'s thread, which opens its database and then runs its event loop; waits for the opening.
bool startThread(Worker& w, int index, const HttpFront::StoreOpener& open, QString* error) {
    std::promise<QString> opened;
    std::future<QString> result = opened.get_future();
    w.thread = std::thread([&w, index, &open, &opened] {
        QString why;
        // Qt SQL connections belong to the thread that opens them.
        std::unique_ptr<NewsStore> store = open(index, &why);
        opened.set_value(store ? QString() : why.isEmpty() ? QStringLiteral("cannot open") : why);
        // The failed thread ends here but remains joinable; the destructor joins it.
        if (!store) return;
        w.store = store.get();
        // Keeps the loop running while it has nothing to do, until the destructor stops it.
        auto busy = asio::make_work_guard(w.io);
        w.sweepDeadlines();
        w.io.run();
        w.store = nullptr;
    });
    const QString why = result.get();
    if (!why.isEmpty() && error) *error = why;
    return why.isEmpty();
}
} // namespace

bool HttpFront::startWorkers(int count, bool writerThread, const StoreOpener& open, QString* error) {
    for (int i = 0; i < count; ++i) {
        d->workers.push_back(std::make_unique<Worker>(*d));
        // Workers already started keep running after a failure and are stopped by the destructor.
        if (!startThread(*d->workers.back(), i, open, error)) return false;
    }
    if (!writerThread) return true;
    d->writer = std::make_unique<Worker>(*d);
    // With a count of 4 the workers open stores 0 to 3 and the writer opens store 4.
    return startThread(*d->writer, count, open, error);
}

void HttpFront::withFirstStore(const std::function<void(NewsStore&)>& task) {
    Worker& first = *d->workers.front();
    std::promise<void> done;
    // Blocks the caller until the task has run on the first worker's thread, where its store may
    // be used. Calling this from that thread would wait forever. The loop starts only after the
    // store is set, so the pointer is valid here.
    asio::post(first.io, [&] {
        task(*first.store);
        done.set_value();
    });
    done.get_future().wait();
}

void HttpFront::run(const std::function<void()>& onHangup) {
    asio::signal_set stop(d->io, SIGTERM, SIGINT);
    stop.async_wait([this](beast::error_code, int) { d->io.stop(); });
    asio::signal_set hangup(d->io, SIGHUP);
    // A signal wait delivers one signal, so each hangup has to start the next wait. onHangup runs
    // on the listener's loop, so no connection is accepted meanwhile.
    std::function<void()> waitHangup = [&] {
        hangup.async_wait([&](beast::error_code ec, int) {
            // Leaving run cancels this wait, and the destructor may run the handler later, when
            // the locals captured by reference are gone; it must return before using them.
            if (ec) return;
            onHangup();
            waitHangup();
        });
    };
    waitHangup();
    d->accept();
    // Blocks until SIGTERM or SIGINT stops the loop; the workers go on until the destructor.
    d->io.run();
}
