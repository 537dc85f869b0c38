// SPDX-License-Identifier: MIT
// The service's object tree and interface XML; see bus_interfaces.h.
#include "session/bus_interfaces.h"

#include <cstring>

#include "session/bus_names.h"

namespace {

// Answers two questions about a D-Bus object path: whether the service has anything there, and
// what XML describes it. SCREENSAVER_PATHS decides both: a path listed there is a served object,
// and one that only leads to a listed path is a bare node naming its children. The XML is joined
// from fixed text and those child nodes, with no state kept between calls. As the interface text
// is written by hand, its methods and type strings have to change together with the code that
// reads the arguments and builds the replies.
constexpr const char* DOCTYPE = "<!DOCTYPE node PUBLIC \"-//freedesktop//DTD D-BUS Object Introspection 1.0//EN\"\n"
                                " \"http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd\">\n";

// Argument names follow the ones desktops publish for the freedesktop
// interface, so generated proxies read the same against any of them.
// clang-format off
constexpr const char* OBJECT_INTERFACES =
    "  <interface name=\"org.freedesktop.ScreenSaver\">\n"
    "    <method name=\"Inhibit\">\n"
    "      <arg name=\"application_name\" type=\"s\" direction=\"in\"/>\n"
    "      <arg name=\"reason_for_inhibit\" type=\"s\" direction=\"in\"/>\n"
    "      <arg name=\"cookie\" type=\"u\" direction=\"out\"/>\n"
    "    </method>\n"
    "    <method name=\"UnInhibit\">\n"
    "      <arg name=\"cookie\" type=\"u\" direction=\"in\"/>\n"
    "    </method>\n"
    "    <method name=\"GetActive\">\n"
    "      <arg name=\"active\" type=\"b\" direction=\"out\"/>\n"
    "    </method>\n"
    "    <method name=\"SetActive\">\n"
    "      <arg name=\"e\" type=\"b\" direction=\"in\"/>\n"
    "      <arg name=\"activated\" type=\"b\" direction=\"out\"/>\n"
    "    </method>\n"
    "    <method name=\"GetActiveTime\">\n"
    "      <arg name=\"seconds\" type=\"u\" direction=\"out\"/>\n"
    "    </method>\n"
    "    <method name=\"GetSessionIdleTime\">\n"
    "      <arg name=\"seconds\" type=\"u\" direction=\"out\"/>\n"
    "    </method>\n"
    "    <method name=\"SimulateUserActivity\"/>\n"
    "    <method name=\"Lock\"/>\n"
    "    <signal name=\"ActiveChanged\">\n"
    "      <arg name=\"active\" type=\"b\"/>\n"
    "    </signal>\n"
    "  </interface>\n"
    "  <interface name=\"org.orvane.Saver\">\n"
    "    <method name=\"Status\">\n"
    "      <arg name=\"blanked\" type=\"b\" direction=\"out\"/>\n"
    "      <arg name=\"seconds_until_blank\" type=\"i\" direction=\"out\"/>\n"
    "      <arg name=\"holds\" type=\"a(ssssub)\" direction=\"out\"/>\n"
    "    </method>\n"
    "    <method name=\"Display\">\n"
    "      <arg name=\"display\" type=\"s\" direction=\"out\"/>\n"
    "    </method>\n"
    "    <method name=\"LockState\">\n"
    "      <arg name=\"state\" type=\"s\" direction=\"out\"/>\n"
    "    </method>\n"
    "    <method name=\"Input\">\n"
    "      <arg name=\"input\" type=\"s\" direction=\"out\"/>\n"
    "    </method>\n"
    "    <method name=\"Monitors\">\n"
    "      <arg name=\"monitors\" type=\"a(siiii)\" direction=\"out\"/>\n"
    "    </method>\n"
    "    <method name=\"Settings\">\n"
    "      <arg name=\"settings\" type=\"a(ss)\" direction=\"out\"/>\n"
    "    </method>\n"
    "    <method name=\"Warning\">\n"
    "      <arg name=\"warning\" type=\"b\" direction=\"out\"/>\n"
    "    </method>\n"
    "    <method name=\"DarkBy\">\n"
    "      <arg name=\"program\" type=\"s\" direction=\"out\"/>\n"
    "    </method>\n"
    "    <method name=\"Power\">\n"
    "      <arg name=\"power\" type=\"s\" direction=\"out\"/>\n"
    "    </method>\n"
    "  </interface>\n"
    "  <interface name=\"org.freedesktop.DBus.Introspectable\">\n"
    "    <method name=\"Introspect\">\n"
    "      <arg name=\"xml_data\" type=\"s\" direction=\"out\"/>\n"
    "    </method>\n"
    "  </interface>\n"
    "  <interface name=\"org.freedesktop.DBus.Peer\">\n"
    "    <method name=\"Ping\"/>\n"
    "    <method name=\"GetMachineId\">\n"
    "      <arg name=\"machine_uuid\" type=\"s\" direction=\"out\"/>\n"
    "    </method>\n"
    "  </interface>\n";
// clang-format on

// Every child of `path` on the way to a served object, in the paths' order.
std::string ChildNodes(const std::string& path)
{
    // The added slash makes the match end at a whole path element: "/org" becomes "/org/", which
    // fits "/org/x" but not "/organ". The root already ends in its slash and would otherwise
    // become "//", which fits no object path. A served path does not list itself, being shorter
    // than its own prefix.
    const std::string prefix = path == "/" ? "/" : path + "/";
    std::string nodes;
    for (const char* object : SCREENSAVER_PATHS) {
        if (std::strncmp(object, prefix.c_str(), prefix.size()) != 0)
            continue;
        // For a listed "/a/b/c" and the path "/a" the rest is "b/c" and the node is "b". Under
        // "/a/b" the rest is "c", where find gives npos and substr takes all of it.
        const std::string rest = object + prefix.size();
        const std::string node = "  <node name=\"" + rest.substr(0, rest.find('/')) + "\"/>\n";
        // Two listed paths may share their next element, which is named once. The search is for
        // the whole line with its quotes, so "b" is not found inside "bc".
        if (nodes.find(node) == std::string::npos)
            nodes += node;
    }
    return nodes;
}

} // namespace

bool ServedObject(const std::string& path)
{
    // Whole strings are compared, so a listed path with a slash added at its end is not served.
    for (const char* object : SCREENSAVER_PATHS)
        if (path == object)
            return true;
    return false;
}

// Nodes on the way count too, so a client can walk down from "/" to the objects.
bool InObjectTree(const std::string& path) { return ServedObject(path) || !ChildNodes(path).empty(); }

std::string IntrospectionXml(const std::string& path)
{
    // Empty text, not an empty node, tells the caller that the path is outside the tree.
    if (!InObjectTree(path))
        return {};
    std::string xml = std::string(DOCTYPE) + "<node>\n";
    // A node that only leads on gets no interfaces; a served one has them, and children as well if
    // another listed path lies below it.
    xml += ServedObject(path) ? OBJECT_INTERFACES : "";
    xml += ChildNodes(path);
    return xml + "</node>\n";
}
