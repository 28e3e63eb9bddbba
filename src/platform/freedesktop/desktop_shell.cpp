#include "platform/desktop_shell.h"

#include "platform/freedesktop/gio_handles.h"
#include "texts/translation.h"

namespace varnock {

namespace {

constexpr const char* FOLDER_CONTENT_TYPE = "inode/directory";
constexpr const char* NO_FOLDER_APPLICATION_TEXT =
    translatable("フォルダを開くアプリケーションが登録されていません");
constexpr const char* APPLICATION_GONE_TEXT =
    translatable("アプリケーションの登録がなくなりました");
constexpr const char* UNKNOWN_REASON_TEXT = translatable("理由は不明です");

using AppInfoHandle = std::unique_ptr<GAppInfo, ObjectUnreference>;

struct TextFree {
    void operator()(char* text) const { g_free(text); }
};
using TextHandle = std::unique_ptr<char, TextFree>;

// Owns a list of applications and the reference it holds on each.
struct AppInfoListFree {
    void operator()(GList* list) const { g_list_free_full(list, g_object_unref); }
};
using AppInfoList = std::unique_ptr<GList, AppInfoListFree>;

ShellResult resultOf(bool done, GError* rawError) {
    const ErrorHandle error { rawError };
    if (done)
        return { true, {} };
    return { false, error ? error->message : translated(UNKNOWN_REASON_TEXT) };
}

using LaunchContextHandle = std::unique_ptr<GAppLaunchContext, ObjectUnreference>;

struct EnvironmentFree {
    void operator()(char** environment) const { g_strfreev(environment); }
};
using EnvironmentHandle = std::unique_ptr<char*, EnvironmentFree>;

// The programs started from here speak the user's language, not the one this program chose for
// its own texts.
LaunchContextHandle childLaunchContext() {
    constexpr const char* LANGUAGE_VARIABLE = "LANGUAGE";
    LaunchContextHandle context { g_app_launch_context_new() };
    const UserLanguage& user = userLanguage();
    if (user.replaced && user.wasSet)
        g_app_launch_context_setenv(context.get(), LANGUAGE_VARIABLE, user.value.c_str());
    else if (user.replaced)
        g_app_launch_context_unsetenv(context.get(), LANGUAGE_VARIABLE);
    return context;
}

ShellResult launchOn(GAppInfo* application, const std::string& folder) {
    const std::string uri = fileUri(folder);
    // GIO only reads the list, so it may live here.
    GList uris { const_cast<char*>(uri.c_str()), nullptr, nullptr };
    const LaunchContextHandle context = childLaunchContext();
    GError* error = nullptr;
    const bool launched = g_app_info_launch_uris(application, &uris, context.get(), &error);
    return resultOf(launched, error);
}

AppInfoHandle findApplication(const std::string& applicationId) {
    const AppInfoList all { g_app_info_get_all_for_type(FOLDER_CONTENT_TYPE) };
    for (GList* entry = all.get(); entry; entry = entry->next) {
        auto* application = static_cast<GAppInfo*>(entry->data);
        const char* id = g_app_info_get_id(application);
        if (id && applicationId == id)
            return AppInfoHandle { static_cast<GAppInfo*>(g_object_ref(application)) };
    }
    return nullptr;
}

} // namespace

ShellResult GioDesktopShell::openFolder(const std::string& folder) {
    const AppInfoHandle application { g_app_info_get_default_for_type(FOLDER_CONTENT_TYPE, FALSE) };
    if (!application)
        return { false, translated(NO_FOLDER_APPLICATION_TEXT) };
    return launchOn(application.get(), folder);
}

std::vector<FolderApplication> GioDesktopShell::folderApplications() {
    std::vector<FolderApplication> applications;
    const AppInfoHandle preferred { g_app_info_get_default_for_type(FOLDER_CONTENT_TYPE, FALSE) };
    const AppInfoList all { g_app_info_get_all_for_type(FOLDER_CONTENT_TYPE) };
    const auto add = [&applications](GAppInfo* application) {
        // Without an id it could not be found again to launch it.
        const char* id = g_app_info_get_id(application);
        if (!id)
            return;
        applications.push_back({ id, g_app_info_get_name(application) });
    };
    if (preferred)
        add(preferred.get());
    for (GList* entry = all.get(); entry; entry = entry->next) {
        auto* application = static_cast<GAppInfo*>(entry->data);
        if (!preferred || !g_app_info_equal(application, preferred.get()))
            add(application);
    }
    return applications;
}

ShellResult GioDesktopShell::openFolderWith(const std::string& applicationId,
                                            const std::string& folder) {
    const AppInfoHandle application = findApplication(applicationId);
    if (!application)
        return { false, translated(APPLICATION_GONE_TEXT) };
    return launchOn(application.get(), folder);
}

ShellResult GioDesktopShell::startDetached(const std::string& program,
                                           const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    GError* error = nullptr;
    // Without G_SPAWN_DO_NOT_REAP_CHILD GLib starts the program through an intermediate child,
    // so it never becomes a zombie of this process; a program that cannot be run is reported.
    const EnvironmentHandle environment { g_app_launch_context_get_environment(
        childLaunchContext().get()) };
    const bool started = g_spawn_async(nullptr, argv.data(), environment.get(), G_SPAWN_DEFAULT,
                                       nullptr, nullptr, nullptr, &error);
    return resultOf(started, error);
}

std::string fileUri(const std::string& path) {
    const FileHandle file { g_file_new_for_path(path.c_str()) };
    const TextHandle uri { g_file_get_uri(file.get()) };
    return uri ? std::string(uri.get()) : std::string();
}

} // namespace varnock
