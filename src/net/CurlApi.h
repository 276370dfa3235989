#pragma once

#include <curl/curl.h>

#include <QString>

// The libcurl functions the HTTP client calls. Where libcurl is a shared library of the system, it is loaded with
// the first transfer rather than with the program: with the TLS, LDAP and Kerberos libraries it brings, loading
// it is a good part of the window's start-up, and most sessions never go to the internet. A build that links
// libcurl itself (the static one of the Windows build) takes the linked functions.
struct CurlApi {
    decltype(&curl_global_init) global_init;
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_easy_strerror) easy_strerror;
    decltype(&curl_multi_init) multi_init;
    decltype(&curl_multi_cleanup) multi_cleanup;
    decltype(&curl_multi_add_handle) multi_add_handle;
    decltype(&curl_multi_remove_handle) multi_remove_handle;
    decltype(&curl_multi_perform) multi_perform;
    decltype(&curl_multi_poll) multi_poll;
    decltype(&curl_multi_info_read) multi_info_read;
    decltype(&curl_share_init) share_init;
    decltype(&curl_share_setopt) share_setopt;
    decltype(&curl_share_cleanup) share_cleanup;
    decltype(&curl_slist_append) slist_append;
    decltype(&curl_slist_free_all) slist_free_all;

    // True when the build links libcurl: the library is then always there and a file name is not looked at.
    static bool linked();
    // The file of the system's libcurl that load() takes for an empty name.
    static QString defaultLibrary();
    // The functions of the library, loaded and initialised once for the process; nullptr when the library
    // cannot be loaded or lacks one of them, with the loader's reason in `error`. Safe from any thread.
    static const CurlApi* load(const QString& library, QString* error);
};
