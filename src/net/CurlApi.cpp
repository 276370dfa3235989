#include "CurlApi.h"

#include <QLibrary>

#include <map>
#include <memory>
#include <mutex>
#include <type_traits>

namespace {
std::mutex loadMutex;

// curl_global_init is not safe beside other threads' use of the library: it runs once, under the mutex.
const CurlApi* initialised(std::unique_ptr<CurlApi> api, QString* error) {
    if (const CURLcode code = api->global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
        if (error)
            *error = QStringLiteral("curl_global_init: %1").arg(int(code));
        return nullptr;
    }
    return api.release(); // kept for the life of the process, as the library stays loaded
}
} // namespace

QString CurlApi::defaultLibrary() {
    return QStringLiteral("libcurl.so.4");
}

#ifdef TARVEL_CURL_LINKED

bool CurlApi::linked() {
    return true;
}

const CurlApi* CurlApi::load(const QString&, QString* error) {
    static QString failure;
    static const CurlApi* const api = [] {
        const std::lock_guard guard(loadMutex);
        return initialised(std::make_unique<CurlApi>(
                               CurlApi{&curl_global_init, &curl_easy_init, &curl_easy_cleanup, &curl_easy_setopt,
                                       &curl_easy_getinfo, &curl_easy_strerror, &curl_multi_init, &curl_multi_cleanup,
                                       &curl_multi_add_handle, &curl_multi_remove_handle, &curl_multi_perform,
                                       &curl_multi_poll, &curl_multi_info_read, &curl_share_init, &curl_share_setopt,
                                       &curl_share_cleanup, &curl_slist_append, &curl_slist_free_all}),
                           &failure);
    }();
    if (!api && error)
        *error = failure;
    return api;
}

#else

bool CurlApi::linked() {
    return false;
}

const CurlApi* CurlApi::load(const QString& library, QString* error) {
    const QString file = library.isEmpty() ? defaultLibrary() : library;
    const std::lock_guard guard(loadMutex);
    static std::map<QString, const CurlApi*> loaded;
    if (const auto found = loaded.find(file); found != loaded.end())
        return found->second;

    QLibrary lib(file);
    if (!lib.load()) {
        if (error)
            *error = lib.errorString();
        return nullptr;
    }
    auto api = std::make_unique<CurlApi>();
    bool complete = true;
    auto take = [&](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(lib.resolve(name));
        if (!function && complete) {
            complete = false;
            if (error)
                *error = lib.errorString();
        }
    };
    take(api->global_init, "curl_global_init");
    take(api->easy_init, "curl_easy_init");
    take(api->easy_cleanup, "curl_easy_cleanup");
    take(api->easy_setopt, "curl_easy_setopt");
    take(api->easy_getinfo, "curl_easy_getinfo");
    take(api->easy_strerror, "curl_easy_strerror");
    take(api->multi_init, "curl_multi_init");
    take(api->multi_cleanup, "curl_multi_cleanup");
    take(api->multi_add_handle, "curl_multi_add_handle");
    take(api->multi_remove_handle, "curl_multi_remove_handle");
    take(api->multi_perform, "curl_multi_perform");
    take(api->multi_poll, "curl_multi_poll");
    take(api->multi_info_read, "curl_multi_info_read");
    take(api->share_init, "curl_share_init");
    take(api->share_setopt, "curl_share_setopt");
    take(api->share_cleanup, "curl_share_cleanup");
    take(api->slist_append, "curl_slist_append");
    take(api->slist_free_all, "curl_slist_free_all");
    if (!complete) {
        lib.unload();
        return nullptr;
    }
    const CurlApi* ready = initialised(std::move(api), error);
    if (ready)
        loaded.emplace(file, ready);
    return ready;
}

#endif
