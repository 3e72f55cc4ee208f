/*
 * Puts a filter in front of GLib's default handler for the "Gtk" log domain; the filter drops one
 * exact message and passes the rest on unchanged.
 */
#include "ctoolkitlog.h"

#include <glib.h>

#include <cstring>

namespace
{
constexpr const char* kDomain = "Gtk";
constexpr const char* kFirstShow =
    "gtk_distribute_natural_allocation: assertion 'extra_space >= 0' failed";

void Filter(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer data)
{
    if (cToolkitLog::IsKnownNoise(domain, (level & G_LOG_LEVEL_CRITICAL) != 0, message))
        return;
    g_log_default_handler(domain, level, message, data);
}
} // namespace

void cToolkitLog::Install()
{
    // GLib gives a handler a fatal or recursive message only if its mask has those flags too.
    const auto levels = static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING |
                                                    G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION);
    g_log_set_handler(kDomain, levels, Filter, nullptr);
}

bool cToolkitLog::IsKnownNoise(const char* domain, bool critical, const char* message)
{
    // Null texts are ruled out before strcmp reads them.
    return critical && domain && message && std::strcmp(domain, kDomain) == 0 &&
           std::strcmp(message, kFirstShow) == 0;
}
