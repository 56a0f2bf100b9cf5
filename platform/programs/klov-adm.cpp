// The device access administration program of the sample system.
//
//     klov-adm commit    turns the stored, enabled device access control
//                        records (with the expressions of their enabled
//                        rules) into the device manager's rules file
//                        /etc/udev/rules.d/70-klov-device-access.rules
//     klov-adm --help    prints the usage
//
// Everything is taken inside the system root (TESK_SYSROOT). A record that
// names a user, group or rule that does not exist, or holds an expression
// that is not one, and a damaged block in the storage (a record or rule the
// commit cannot see), make the commit fail: every such problem is named on
// standard error, the exit code is 1 and the previous rules file stays as
// it was. docs/device-access.md describes the generated file.
#include <klov/devicesfile.h>
#include <klov/exceptions.h>
#include <klov/rulesfile.h>

#include "filerewrite.h"
#include "sysroot.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace {

const char rulesFilePath[] = "/etc/udev/rules.d/70-klov-device-access.rules";
const char commitLockPath[] = "/var/lib/klov/commit.lock";

std::string rootPath(const char *absolute)
{
    char *path = tesk_sysroot_path(absolute);
    if (!path)
        return absolute;
    std::string result(path);
    std::free(path);
    return result;
}

void makeParentFolders(const std::string &path)
{
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0755);
}

// The first field of every entry line of an account file (passwd, group).
bool readNames(const std::string &path, std::size_t fields, std::set<std::string> *names, std::string *error)
{
    std::ifstream file(path);
    if (!file) {
        *error = path + ": " + std::strerror(errno);
        return false;
    }
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::size_t count = 1;
        for (const char c : line)
            count += c == ':';
        const std::string name = line.substr(0, line.find(':'));
        if (count == fields && !name.empty())
            names->insert(name);
    }
    return true;
}

bool isOneOf(const std::string &key, std::initializer_list<const char *> keys)
{
    for (const char *known : keys) {
        if (key == known)
            return true;
    }
    return false;
}

// An attribute expression in the device manager's match syntax (the same
// syntax the console's pages accept): KEY or KEY{name}, == or !=, and a
// quoted value without quote, backslash or control character. Gives its
// plain form, or false.
bool plainExpression(const std::string &text, std::string *plain)
{
    std::size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
    };
    skipBlanks();
    std::string key;
    while (i < text.size() && text[i] >= 'A' && text[i] <= 'Z')
        key += text[i++];
    std::string name;
    bool named = false;
    if (i < text.size() && text[i] == '{') {
        named = true;
        ++i;
        while (i < text.size()
               && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_' || text[i] == '.'
                   || text[i] == ':' || text[i] == '-'))
            name += text[i++];
        if (name.empty() || i >= text.size() || text[i] != '}')
            return false;
        ++i;
    }
    // The device manager takes only "arch" and "virt" after CONST and drops
    // the whole line for any other.
    const bool known
        = named ? isOneOf(key, {"ATTR", "ATTRS", "ENV"}) || (key == "CONST" && isOneOf(name, {"arch", "virt"}))
                : isOneOf(key, {"ACTION", "DEVPATH", "KERNEL", "KERNELS", "NAME", "SYMLINK", "SUBSYSTEM", "SUBSYSTEMS",
                                "DRIVER", "DRIVERS", "TAG", "TAGS"});
    if (!known)
        return false;
    skipBlanks();
    if (i + 2 > text.size() || (text.compare(i, 2, "==") != 0 && text.compare(i, 2, "!=") != 0))
        return false;
    const std::string op = text.substr(i, 2);
    i += 2;
    skipBlanks();
    if (i >= text.size() || text[i] != '"')
        return false;
    ++i;
    std::string value;
    while (i < text.size() && text[i] != '"') {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\\' || c < 0x20 || c == 0x7f)
            return false;
        value += text[i++];
    }
    if (i >= text.size())
        return false;
    ++i;
    skipBlanks();
    if (i != text.size())
        return false;
    *plain = key + (named ? "{" + name + "}" : std::string()) + op + "\"" + value + "\"";
    return true;
}

// A user or group name as a value of the rules file: no quote, backslash or
// control character.
bool isPlainValue(const std::string &text)
{
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\' || byte < 0x20 || byte == 0x7f)
            return false;
    }
    return true;
}

// A name as the value of an assignment that the device manager reads with
// its substitutions: "$" and "%" doubled, so that it stands as written.
std::string substitutionFree(const std::string &text)
{
    std::string result;
    for (const char c : text) {
        if (c == '$' || c == '%')
            result += c;
        result += c;
    }
    return result;
}

std::string hex(unsigned long long value)
{
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "0x%llx", value);
    return buffer;
}

std::string joined(const std::vector<std::string> &parts, const char *separator)
{
    std::string text;
    for (const std::string &part : parts)
        text += (text.empty() ? "" : separator) + part;
    return text;
}

int usage(FILE *out)
{
    std::fputs("Usage: klov-adm commit\n"
               "Writes the device manager's rules for the stored device access control records.\n",
               out);
    return out == stdout ? 0 : 2;
}

int commit()
{
    const std::string lockPath = rootPath(commitLockPath);
    makeParentFolders(lockPath);
    // One commit at a time: a commit that read older storage must not
    // replace the file of one that read newer storage.
    const int lock = tesk_lock(lockPath.c_str());
    if (lock < 0) {
        std::fprintf(stderr, "klov-adm: %s: %s\n", lockPath.c_str(), std::strerror(errno));
        return 1;
    }

    std::vector<std::string> errors;
    std::set<std::string> users;
    std::set<std::string> groups;
    std::string error;
    if (!readNames(rootPath("/etc/passwd"), 7, &users, &error)
        || !readNames(rootPath("/etc/group"), 4, &groups, &error))
        errors.push_back(error);

    KLOV::DevicesFile &devices = KLOV::DevicesFile::instance();
    KLOV::RulesFile &rulesFile = KLOV::RulesFile::instance();
    std::lock_guard<KLOV::DevicesFile> holdDevices(devices);
    std::lock_guard<KLOV::RulesFile> holdRules(rulesFile);
    try {
        devices.load();
        rulesFile.load();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "klov-adm: %s\n", e.what());
        tesk_unlock(lock);
        return 1;
    }

    // A damaged block is a record or rule the table does not hold: a
    // commit now would drop its rules without a word.
    for (const auto &storage : {std::make_pair(KLOV::DevicesFile::fileName(), &devices.damagedBlocks()),
                                std::make_pair(KLOV::RulesFile::fileName(), &rulesFile.damagedBlocks())}) {
        for (const KLOV::DamagedBlock &block : *storage.second) {
            errors.push_back(storage.first + ", line " + std::to_string(block.line) + ": the block "
                             + (block.name.empty() ? std::string("without a name") : "\"" + block.name + "\"")
                             + " is damaged");
        }
    }

    std::ostringstream out;
    out << "# Device access control rules, written by \"klov-adm commit\" from the stored\n"
           "# device access control records and rules. Do not edit: the next commit\n"
           "# replaces this file. Format: docs/device-access.md.\n";
    int written = 0;
    for (const auto &entry : devices.table()) {
        const KLOV::Dev &record = *entry.second;
        if (!record.isEnabled())
            continue;
        const std::string where = "record \"" + record.name() + "\"";
        std::vector<std::string> own;
        for (const std::string &text : record.expressions()) {
            std::string plain;
            if (plainExpression(text, &plain))
                own.push_back(plain);
            else
                errors.push_back(where + ": the expression \"" + text + "\" is not valid");
        }
        if (!record.user().empty() && (!users.count(record.user()) || !isPlainValue(record.user())))
            errors.push_back(where + ": there is no user \"" + record.user() + "\"");
        if (!record.group().empty() && (!groups.count(record.group()) || !isPlainValue(record.group())))
            errors.push_back(where + ": there is no group \"" + record.group() + "\"");

        // One line per enabled rule (the record's expressions and the
        // rule's), or one line of the record's own without rules.
        std::vector<std::vector<std::string>> matches;
        std::vector<std::string> ruleNames;
        for (const std::string &name : record.rules()) {
            const auto rule = rulesFile.table().find(name);
            if (rule == rulesFile.table().end()) {
                errors.push_back(where + ": there is no rule \"" + name + "\"");
                continue;
            }
            if (!rule->second->isEnabled())
                continue;
            std::vector<std::string> line = own;
            for (const std::string &text : rule->second->expressions()) {
                std::string plain;
                if (plainExpression(text, &plain))
                    line.push_back(plain);
                else
                    errors.push_back("rule \"" + name + "\": the expression \"" + text + "\" is not valid");
            }
            matches.push_back(line);
            ruleNames.push_back(name);
        }
        if (record.rules().empty())
            matches.push_back(own);

        out << "\n# " << where;
        if (!ruleNames.empty())
            out << ", rules \"" << joined(ruleNames, "\", \"") << "\"";
        out << "\n";
        char mode[16];
        std::snprintf(mode, sizeof mode, "%04o", unsigned(record.mode()));
        std::vector<std::string> assignments;
        if (!record.user().empty())
            assignments.push_back("OWNER=\"" + substitutionFree(record.user()) + "\"");
        if (!record.group().empty())
            assignments.push_back("GROUP=\"" + substitutionFree(record.group()) + "\"");
        assignments.push_back(std::string("MODE=\"") + mode + "\"");
        assignments.push_back("ENV{KLOV_LABEL}=\"" + record.labelToString() + "\"");
        assignments.push_back("ENV{KLOV_AUDIT_SUCCESS}=\"" + hex(record.succAudit()) + "\"");
        assignments.push_back("ENV{KLOV_AUDIT_FAILURE}=\"" + hex(record.failAudit()) + "\"");
        bool any = false;
        for (const std::vector<std::string> &line : matches) {
            // A line without match keys would take every device.
            if (line.empty())
                continue;
            out << joined(line, ", ") << ", " << joined(assignments, ", ") << "\n";
            any = true;
        }
        if (!any)
            out << "# not applied: " << (matches.empty() ? "none of its rules is enabled" : "it has no match keys")
                << "\n";
        written += any;
    }
    devices.clearTable();
    rulesFile.clearTable();

    if (!errors.empty()) {
        for (const std::string &text : errors)
            std::fprintf(stderr, "klov-adm: %s\n", text.c_str());
        std::fprintf(stderr, "klov-adm: nothing committed; the previous rules stay in place\n");
        tesk_unlock(lock);
        return 1;
    }
    const std::string target = rootPath(rulesFilePath);
    makeParentFolders(target);
    const std::string content = out.str();
    if (tesk_replace_file(target.c_str(), content.data(), content.size(), 0644) != 0) {
        std::fprintf(stderr, "klov-adm: %s: %s\n", target.c_str(), std::strerror(errno));
        tesk_unlock(lock);
        return 1;
    }
    tesk_unlock(lock);
    std::printf("klov-adm: %d device access control records applied in %s\n", written, target.c_str());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // A file-size limit fails the write instead of killing the program.
    std::signal(SIGXFSZ, SIG_IGN);
    if (argc == 2 && std::strcmp(argv[1], "commit") == 0)
        return commit();
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0)
        return usage(stdout);
    return usage(stderr);
}
