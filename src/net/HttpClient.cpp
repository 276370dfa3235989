#include "HttpClient.h"

#include "CurlApi.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <deque>

namespace {
using SteadyClock = std::chrono::steady_clock;

struct EasyCleanup {
    const CurlApi* api;
    void operator()(CURL* h) const { api->easy_cleanup(h); }
};
using EasyHandle = std::unique_ptr<CURL, EasyCleanup>;

struct MultiCleanup {
    const CurlApi* api;
    void operator()(CURLM* m) const { api->multi_cleanup(m); }
};
using MultiHandle = std::unique_ptr<CURLM, MultiCleanup>;

// The request's header lines, held for as long as the handle uses them.
class HeaderList {
public:
    explicit HeaderList(const CurlApi& api) : m_api(api) {}
    ~HeaderList() { m_api.slist_free_all(m_list); }
    HeaderList(const HeaderList&) = delete;
    HeaderList& operator=(const HeaderList&) = delete;
    void append(const char* line) { m_list = m_api.slist_append(m_list, line); }
    curl_slist* get() const { return m_list; }

private:
    const CurlApi& m_api;
    curl_slist* m_list = nullptr;
};

// What arrives, and whether the server still sends: fewer than `stallMinBytes` in the last `stallWindow` (headers
// count too) ends the transfer. libcurl's own low-speed limit is a rate averaged over a few seconds and ends as a
// plain timeout; this names the stall and counts bytes.
struct Transfer {
    QByteArray body;
    qint64 maxSize = 0;
    bool tooLarge = false;
    qint64 bytes = 0;
    std::chrono::milliseconds stallWindow{0};
    qint64 stallMinBytes = 0;
    SteadyClock::time_point started;
    std::deque<std::pair<SteadyClock::time_point, qint64>> samples; // of `bytes`, the oldest at most a window back
    bool stalled = false;
    const std::atomic<bool>* cancel = nullptr;
    bool cancelled = false;
    const std::function<void(qint64, qint64)>* progress = nullptr;
    curl_off_t reported = -1;

    bool stalls(SteadyClock::time_point now);
};

bool Transfer::stalls(SteadyClock::time_point now) {
    const auto step = std::max(stallWindow / 30, std::chrono::milliseconds(10));
    if (samples.empty() || now - samples.back().first >= step)
        samples.emplace_back(now, bytes);
    // The front becomes the newest sample a whole window back.
    while (samples.size() > 1 && now - samples[1].first >= stallWindow)
        samples.pop_front();
    if (now - started < stallWindow || now - samples.front().first < stallWindow)
        return false;
    return bytes - samples.front().second < stallMinBytes;
}

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t length = size * count;
    t->bytes += qint64(length);
    if (t->body.size() + qint64(length) > t->maxSize) {
        t->tooLarge = true;
        return 0; // makes libcurl stop with a write error
    }
    t->body.append(data, qsizetype(length));
    return length;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t length = size * count;
    t->bytes += qint64(length);
    // A status line starts a new response (after a redirect or an authentication round): the body is the last
    // response's alone.
    if (length >= 5 && std::memcmp(data, "HTTP/", 5) == 0)
        t->body.clear();
    return length;
}

int onProgress(void* user, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    if (t->cancel && t->cancel->load()) {
        t->cancelled = true;
        return 1;
    }
    if (t->progress && *t->progress && received != t->reported) {
        t->reported = received;
        (*t->progress)(qint64(received), qint64(total));
    }
    if (t->stalls(SteadyClock::now())) {
        t->stalled = true;
        return 1;
    }
    return 0;
}

// The transfer through the multi interface, waking at least every 50 ms, so that the progress call, and with
// it a cancel, comes at once even while the server sends nothing (the easy interface waits up to a second).
CURLcode perform(const CurlApi& api, CURL* h) {
    const MultiHandle multi(api.multi_init(), {&api});
    if (!multi)
        return CURLE_OUT_OF_MEMORY;
    api.multi_add_handle(multi.get(), h);
    CURLcode result = CURLE_OK;
    int running = 1;
    while (running > 0) {
        if (api.multi_perform(multi.get(), &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        if (running > 0)
            api.multi_poll(multi.get(), nullptr, 0, 50, nullptr);
    }
    int left = 0;
    while (CURLMsg* message = api.multi_info_read(multi.get(), &left)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == h)
            result = message->data.result;
    }
    api.multi_remove_handle(multi.get(), h);
    return result;
}

QByteArray proxyUrl(const char* scheme, const QString& host) {
    QString h = host;
    if (h.contains(QLatin1Char(':')) && !h.startsWith(QLatin1Char('[')))
        h = QLatin1Char('[') + h + QLatin1Char(']'); // an IPv6 address
    return QByteArray(scheme) + QByteArray("://") + h.toUtf8();
}

// Keeps the byte arrays alive for as long as the easy handle uses them.
struct Options {
    const CurlApi& api;
    CURL* handle;
    std::array<QByteArray, 8> keep;
    size_t used = 0;
    void text(CURLoption option, const QByteArray& value) {
        keep.at(used) = value;
        api.easy_setopt(handle, option, keep.at(used).constData());
        ++used;
    }
};

void applyConnection(Options& o, const ConnectionSettings& c) {
    const CurlApi& api = o.api;
    CURL* h = o.handle;
    if (c.socks.version != SocksVersion::None) {
        const char* scheme = "socks5h";
        long type = CURLPROXY_SOCKS5_HOSTNAME; // the name is resolved behind the server, as a proxy user expects
        if (c.socks.version == SocksVersion::Socks4)
            scheme = "socks4", type = CURLPROXY_SOCKS4;
        else if (c.socks.version == SocksVersion::Socks4A)
            scheme = "socks4a", type = CURLPROXY_SOCKS4A;
        o.text(CURLOPT_PROXY, proxyUrl(scheme, c.socks.host));
        api.easy_setopt(h, CURLOPT_PROXYTYPE, type);
        api.easy_setopt(h, CURLOPT_PROXYPORT, long(c.socks.port));
        if (c.socks.authentication == SocksAuthentication::UserPassword) {
            o.text(CURLOPT_PROXYUSERNAME, c.socks.user.toUtf8());
            o.text(CURLOPT_PROXYPASSWORD, c.socks.password.toUtf8());
            api.easy_setopt(h, CURLOPT_SOCKS5_AUTH, long(CURLAUTH_BASIC));
        } else {
            api.easy_setopt(h, CURLOPT_SOCKS5_AUTH, long(CURLAUTH_NONE));
        }
    } else if (!c.proxy.server.isEmpty()) {
        o.text(CURLOPT_PROXY, proxyUrl("http", c.proxy.server));
        api.easy_setopt(h, CURLOPT_PROXYTYPE, long(CURLPROXY_HTTP));
        api.easy_setopt(h, CURLOPT_PROXYPORT, long(c.proxy.port));
        if (!c.proxy.user.isEmpty() || !c.proxy.password.isEmpty()) {
            o.text(CURLOPT_PROXYUSERNAME, c.proxy.user.toUtf8());
            o.text(CURLOPT_PROXYPASSWORD, c.proxy.password.toUtf8());
            // More than one method: the first request goes without credentials and they follow only when
            // the proxy asks.
            api.easy_setopt(h, CURLOPT_PROXYAUTH, long(CURLAUTH_ANY));
        }
    } else {
        // Direct, whatever proxy the environment names.
        o.text(CURLOPT_PROXY, QByteArray(""));
    }
}
} // namespace

bool operator==(const HttpProxySettings& a, const HttpProxySettings& b) {
    return a.server == b.server && a.port == b.port && a.user == b.user && a.password == b.password;
}

bool operator==(const SocksInfo& a, const SocksInfo& b) {
    return a.version == b.version && a.host == b.host && a.port == b.port && a.authentication == b.authentication &&
           a.user == b.user && a.password == b.password;
}

bool ConnectionSettings::operator==(const ConnectionSettings& o) const {
    return proxy == o.proxy && socks == o.socks;
}

struct HttpClient::Shared {
    QString library;
    std::mutex startMutex;
    const CurlApi* api = nullptr;
    CURLSH* share = nullptr;
    std::array<std::mutex, CURL_LOCK_DATA_LAST> locks;

    // The library and the cookies shared across requests, with the first transfer.
    const CurlApi* start(QString* error);

    static void lock(CURL*, curl_lock_data data, curl_lock_access, void* user) {
        static_cast<Shared*>(user)->locks.at(size_t(data)).lock();
    }
    static void unlock(CURL*, curl_lock_data data, void* user) {
        static_cast<Shared*>(user)->locks.at(size_t(data)).unlock();
    }
};

const char* HttpClient::userAgent() {
    return "Mozilla/3.0 (compatible; Indy Library)";
}

const char* HttpClient::acceptValue() {
    return "text/html, */*";
}

const CurlApi* HttpClient::Shared::start(QString* error) {
    const std::lock_guard guard(startMutex);
    if (api)
        return api;
    const CurlApi* loaded = CurlApi::load(library, error);
    if (!loaded)
        return nullptr;
    share = loaded->share_init();
    loaded->share_setopt(share, CURLSHOPT_LOCKFUNC, &Shared::lock);
    loaded->share_setopt(share, CURLSHOPT_UNLOCKFUNC, &Shared::unlock);
    loaded->share_setopt(share, CURLSHOPT_USERDATA, this);
    loaded->share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    api = loaded;
    return api;
}

HttpClient::HttpClient(const QString& curlLibrary) : m_shared(std::make_unique<Shared>()) {
    m_shared->library = curlLibrary;
}

HttpClient::~HttpClient() {
    if (m_shared->api)
        m_shared->api->share_cleanup(m_shared->share);
}

ConnectionSettings HttpClient::connectionSettings() const {
    std::lock_guard guard(m_mutex);
    return m_settings;
}

void HttpClient::setConnectionSettings(const ConnectionSettings& settings) {
    std::lock_guard guard(m_mutex);
    m_settings = settings;
}

namespace {
// The address, the client's headers, the body of a POST, and how redirects are followed.
void setRequest(Options& o, const DownloadRequest& request, HeaderList& headers) {
    const CurlApi& api = o.api;
    CURL* h = o.handle;
    o.text(CURLOPT_URL, request.url.toUtf8());
    api.easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    api.easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    api.easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    api.easy_setopt(h, CURLOPT_MAXREDIRS, long(request.maxRedirects));
    api.easy_setopt(h, CURLOPT_USERAGENT, HttpClient::userAgent());
    headers.append(QByteArray(QByteArray("Accept: ") + HttpClient::acceptValue()).constData());
    for (const QByteArray& line : request.headers)
        headers.append(line.constData());
    if (!request.postBody.isNull()) {
        // The body goes with the request: no waiting for a 100 Continue that small servers never send.
        headers.append("Expect:");
        api.easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.postBody.size()));
        api.easy_setopt(h, CURLOPT_POSTFIELDS, request.postBody.constData());
        // A moved SOAP service must get the call again: by default a 301 or 302 turns it into a GET without it.
        api.easy_setopt(h, CURLOPT_POSTREDIR, long(CURL_REDIR_POST_ALL));
    }
    api.easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
#ifdef Q_OS_WIN
    api.easy_setopt(h, CURLOPT_SSL_OPTIONS, long(CURLSSLOPT_NATIVE_CA));
#endif
}

// The time and size limits, and the callbacks that gather the body and watch for a stall or a cancel.
void setLimitsAndCallbacks(const CurlApi& api, CURL* h, const DownloadRequest& request, Transfer& t) {
    t.maxSize = request.maxSize;
    t.stallWindow = std::chrono::milliseconds(request.stallTimeoutMs);
    t.stallMinBytes = request.stallMinBytes;
    t.started = SteadyClock::now();
    t.cancel = request.cancel;
    t.progress = &request.progress;
    api.easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    api.easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(request.connectTimeoutMs));
    api.easy_setopt(h, CURLOPT_TIMEOUT_MS, long(request.totalTimeoutMs));
    api.easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.maxSize));
    api.easy_setopt(h, CURLOPT_WRITEFUNCTION, &onBody);
    api.easy_setopt(h, CURLOPT_WRITEDATA, &t);
    api.easy_setopt(h, CURLOPT_HEADERFUNCTION, &onHeader);
    api.easy_setopt(h, CURLOPT_HEADERDATA, &t);
    api.easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &onProgress);
    api.easy_setopt(h, CURLOPT_XFERINFODATA, &t);
    api.easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
}

// The server's and the proxy's answers as the handle saw them.
void readStatuses(const CurlApi& api, CURL* h, CURLcode code, const ConnectionSettings& connection,
                  const DownloadRequest& request, DownloadResult& result) {
    long status = 0;
    api.easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    result.httpStatus = int(status);
    long connectStatus = 0;
    api.easy_getinfo(h, CURLINFO_HTTP_CONNECTCODE, &connectStatus);
    result.proxyStatus = int(connectStatus);
    result.proxyRefused = code == CURLE_PROXY || (connectStatus >= 400 && code != CURLE_OK);
    // Some proxies (tinyproxy among them) answer a wrong password with 401 instead of 407. Through a tunnel the
    // answer to CONNECT is the proxy's own; on a plain http request a 401 with proxy credentials given is taken
    // as the proxy's too: the rate services never ask for a login.
    const bool viaHttpProxy = connection.socks.version == SocksVersion::None && !connection.proxy.server.isEmpty();
    const bool proxyCredentials = !connection.proxy.user.isEmpty() || !connection.proxy.password.isEmpty();
    const bool plainHttp = request.url.startsWith(QLatin1String("http:"), Qt::CaseInsensitive);
    if (connectStatus == 401 || connectStatus == 407)
        result.proxyAuthDenied = int(connectStatus);
    // Read even when the proxy reset the connection after its answer, before it took a POST body.
    else if (viaHttpProxy && (status == 407 || (status == 401 && proxyCredentials && plainHttp)))
        result.proxyAuthDenied = int(status);
}

DownloadResult::Status classify(CURLcode code, const Transfer& t, int httpStatus) {
    using S = DownloadResult::Status;
    if (code == CURLE_OK)
        return httpStatus >= 200 && httpStatus < 300 ? S::Success : S::HttpError;
    if (t.cancelled)
        return S::Cancelled;
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        return S::TooLarge;
    if (t.stalled)
        return S::Stalled;
    if (code == CURLE_OPERATION_TIMEDOUT)
        return S::Timeout;
    if (code == CURLE_TOO_MANY_REDIRECTS)
        return S::TooManyRedirects;
    // Less than the announced length, or the connection lost once the answer had begun.
    if (code == CURLE_PARTIAL_FILE || (code == CURLE_RECV_ERROR && httpStatus > 0))
        return S::Truncated;
    return S::ConnectionFailed;
}
} // namespace

DownloadResult HttpClient::get(const DownloadRequest& request) const {
    const ConnectionSettings connection = connectionSettings();
    DownloadResult result;
    QString failure;
    const CurlApi* const loaded = m_shared->start(&failure);
    if (!loaded) {
        result.status = DownloadResult::Status::NoLibrary;
        result.errorString = failure;
        return result;
    }
    const CurlApi& api = *loaded;
    const EasyHandle handle(api.easy_init(), {&api});
    if (!handle) {
        result.errorString = QStringLiteral("libcurl could not start a transfer");
        return result;
    }
    CURL* h = handle.get();
    char errorBuffer[CURL_ERROR_SIZE] = {};
    api.easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    Options o{api, h, {}};
    HeaderList headers(api);
    Transfer t;
    setRequest(o, request, headers);
    setLimitsAndCallbacks(api, h, request, t);
    api.easy_setopt(h, CURLOPT_SHARE, m_shared->share);
    api.easy_setopt(h, CURLOPT_COOKIEFILE, ""); // cookie engine on, in memory
    applyConnection(o, connection);

    const CURLcode code = perform(api, h);
    readStatuses(api, h, code, connection, request, result);
    result.status = classify(code, t, result.httpStatus);
    if (result.status == DownloadResult::Status::Success)
        result.data = std::move(t.body);
    else if (result.status == DownloadResult::Status::HttpError)
        result.errorString = QStringLiteral("HTTP status %1").arg(result.httpStatus);
    else
        result.errorString = QString::fromUtf8(errorBuffer[0] ? errorBuffer : api.easy_strerror(code));
    return result;
}
