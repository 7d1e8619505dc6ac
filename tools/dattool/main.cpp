// dattool: packs a folder into the resource archive format and reads such
// archives back (list, cat, check, unpack). Exit status: 0 success, 1 a
// damaged archive or a name not found, 2 wrong usage.

#include "ansi.h"
#include "archive.h"
#include "archivewriter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;
using namespace carmanual;

namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

const char* const kUsageText = "usage: dattool pack DIR OUT.dat\n"
                               "       dattool unpack DAT DIR\n"
                               "       dattool list DAT\n"
                               "       dattool cat DAT NAME\n"
                               "       dattool check DAT\n";

int Usage() {
    std::cerr << kUsageText;
    return kUsage;
}

int Fail(const std::string& message) {
    std::cerr << "dattool: " << message << '\n';
    return kFailed;
}

// Reads the whole file in binary; false when it cannot be opened or the stream reports a read
// error, while reaching the end does not count as failure.
bool ReadFile(const fs::path& path, std::string& data) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Writes through a temporary file so that a failure leaves no half file.
bool WriteFileAtomically(const fs::path& path, const std::string& data) {
    // The temporary name appends to the full file name, so "out.dat" is written first as
    // "out.dat.tmp".
    const fs::path tmp = path.string() + ".tmp";
    {
        // The inner block ends the stream before the rename, so its buffer is flushed and the file
        // closed.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        if (!out)
            return false;
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec)
        fs::remove(tmp, ec);
    return !ec;
}

int Pack(const fs::path& dir, const fs::path& out) {
    std::error_code ec;
    // An error while checking the path is treated the same as the path not being a folder.
    if (!fs::is_directory(dir, ec))
        return Fail("not a folder: " + dir.string());
    std::vector<fs::path> paths;
    // Directory symlinks are followed, and increment(ec) reports errors through ec instead of
    // throwing; the loop stops at the first error.
    for (fs::recursive_directory_iterator
             it(dir, fs::directory_options::follow_directory_symlink, ec),
         end;
         !ec && it != end; it.increment(ec)) {
        // Only regular files are collected, so empty folders do not appear in the archive.
        if (it->is_regular_file())
            paths.push_back(it->path());
    }
    if (ec)
        return Fail("cannot read " + dir.string() + ": " + ec.message());
    // Sorting makes the archive order independent of the order the file system lists entries in.
    std::sort(paths.begin(), paths.end());

    std::vector<ArchiveInput> inputs;
    inputs.reserve(paths.size());
    for (const fs::path& p : paths) {
        // The name is relative to DIR with forward slashes: DIR "skin" and file
        // "skin/tool/print1.bmp" give "tool/print1.bmp". Packing stops at the first name that has
        // no Windows-1251 form.
        const std::string rel = p.lexically_relative(dir).generic_string();
        bool exact = true;
        ArchiveInput input;
        input.name = Utf8ToAnsi(rel, &exact);
        if (!exact)
            return Fail("name has no Windows-1251 form: " + rel);
        if (!ReadFile(p, input.data))
            return Fail("cannot read " + p.string());
        inputs.push_back(std::move(input));
    }

    // With 1200 files the line is printed at 500, 1000 and 1200; "\r" rewrites one line, and the
    // newline comes only with the last count.
    const bool showProgress = inputs.size() >= 1000;
    ArchiveWriteStats stats;
    std::string bytes;
    // A failure in BuildArchive arrives as EArchiveWrite and becomes exit status 1; nothing is
    // written, since writing follows.
    try {
        bytes = BuildArchive(inputs, &stats, [&](std::size_t done, std::size_t total) {
            if (showProgress && (done % 500 == 0 || done == total))
                std::cerr << "\rdattool: packed " << done << " of " << total << " files"
                          << (done == total ? "\n" : "") << std::flush;
        });
    } catch (const EArchiveWrite& e) {
        return Fail(e.what());
    }
    if (!WriteFileAtomically(out, bytes))
        return Fail("cannot write " + out.string());
    std::cout << "packed " << stats.files << " files in " << stats.folders
              << " folders: " << stats.unpackedBytes << " bytes into " << bytes.size() << '\n';
    return kOk;
}

// True when the archive opened; on a damaged archive or an open error it prints a message and sets
// rc to 1, leaving rc untouched on success.
bool OpenDat(const std::string& path, TResourceArchive& archive, int& rc) {
    try {
        archive.Open(path);
        return true;
    } catch (const EArchiveDamaged& e) {
        rc = Fail(e.what());
    } catch (const EFOpenError&) {
        rc = Fail("cannot open " + path);
    }
    return false;
}

// Turns a stored name into UTF-8 with forward slashes for display: "tool\print1.bmp" prints as
// "tool/print1.bmp".
std::string SlashPath(const std::string& folded) {
    std::string s = AnsiToUtf8(folded);
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

int List(const std::string& dat) {
    TResourceArchive archive;
    int rc = kOk;
    if (!OpenDat(dat, archive, rc))
        return rc;
    for (const auto& [name, index] : archive.ListFileEntries()) {
        const auto& e = archive.EntryAt(index);
        // One tab-separated line per member: name, unpacked size, packed size.
        std::cout << SlashPath(name) << '\t' << e.unpackedSize << '\t' << e.packedSize << '\n';
    }
    return kOk;
}

int Cat(const std::string& dat, const std::string& name) {
    TResourceArchive archive;
    int rc = kOk;
    if (!OpenDat(dat, archive, rc))
        return rc;
    // The UTF-8 name from the command line is converted to the archive's single-byte form; a
    // negative index means no such member.
    const int index = archive.ResolvePath(Utf8ToAnsi(name));
    if (index < 0)
        return Fail("not in the archive: " + name);
    std::string data, why;
    if (!archive.ExtractEntry(index, data, &why))
        return Fail("damaged member " + name + ": " + why);
    // Member bytes go to stdout unchanged; a failed flush gives exit status 1.
    std::fwrite(data.data(), 1, data.size(), stdout);
    return std::fflush(stdout) == 0 ? kOk : kFailed;
}

int Check(const std::string& dat) {
    TResourceArchive archive;
    int rc = kOk;
    if (!OpenDat(dat, archive, rc))
        return rc;
    // Every member is tried, so all damaged ones are reported before the final status.
    std::size_t bad = 0, good = 0;
    std::string data, why;
    for (const auto& [name, index] : archive.ListFileEntries(true)) {
        const auto& e = archive.EntryAt(index);
        if (!archive.ExtractEntry(index, data, &why)) {
            std::cerr << "dattool: damaged member " << SlashPath(name) << ": " << why << '\n';
            ++bad;
        } else if (data.size() != e.unpackedSize) {
            std::cerr << "dattool: damaged member " << SlashPath(name) << ": " << data.size()
                      << " bytes instead of " << e.unpackedSize << '\n';
            ++bad;
        } else {
            ++good;
        }
    }
    if (bad)
        return Fail(std::to_string(bad) + " damaged members in " + dat);
    std::cout << good << " members ok\n";
    return kOk;
}

int Unpack(const std::string& dat, const fs::path& dir) {
    TResourceArchive archive;
    int rc = kOk;
    if (!OpenDat(dat, archive, rc))
        return rc;
    std::size_t bad = 0;
    std::string data, why;
    for (const auto& [name, index] : archive.ListFileEntries(true)) {
        fs::path target = dir;
        bool safe = true;
        std::string part;
        const std::string utf8 = AnsiToUtf8(name);
        // The loop runs to i == size so the last component is handled without a trailing
        // backslash; "a\..\b" yields the part "..", and an empty part comes from a leading,
        // doubled or trailing backslash.
        for (std::size_t i = 0; i <= utf8.size(); ++i) {
            if (i == utf8.size() || utf8[i] == '\\') {
                // A stored name must never lead outside the target folder.
                if (part.empty() || part == "." || part == ".." ||
                    part.find('/') != std::string::npos)
                    safe = false;
                target /= part;
                part.clear();
            } else {
                part += utf8[i];
            }
        }
        // An unsafe name is skipped and counted, and unpacking goes on with the next member.
        if (!safe) {
            std::cerr << "dattool: skipped unsafe name " << SlashPath(name) << '\n';
            ++bad;
            continue;
        }
        if (!archive.ExtractEntry(index, data, &why)) {
            std::cerr << "dattool: damaged member " << SlashPath(name) << ": " << why << '\n';
            ++bad;
            continue;
        }
        std::error_code ec;
        // An error here is ignored; if the folder is missing, the open below fails and the write
        // check ends the whole unpack with status 1.
        fs::create_directories(target.parent_path(), ec);
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        if (!out)
            return Fail("cannot write " + target.string());
    }
    // Skipped and damaged members give status 1 only after every other member has been written.
    return bad ? Fail(std::to_string(bad) + " members not unpacked") : kOk;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return Usage();
    const std::string cmd = argv[1];
    // Help goes to stdout with status 0, unlike Usage, which writes to stderr with status 2.
    if (cmd == "--help" && argc == 2) {
        std::cout << kUsageText << "Packs and checks the interface.dat archive of a manual.\n";
        return kOk;
    }
    if (cmd == "--version" && argc == 2) {
        std::cout << "dattool " CARMANUAL_VERSION "\n";
        return kOk;
    }
    // Each command needs its exact argument count; any other count falls through to Usage.
    if (cmd == "pack" && argc == 4)
        return Pack(argv[2], argv[3]);
    if (cmd == "unpack" && argc == 4)
        return Unpack(argv[2], argv[3]);
    if (cmd == "list" && argc == 3)
        return List(argv[2]);
    if (cmd == "cat" && argc == 4)
        return Cat(argv[2], argv[3]);
    if (cmd == "check" && argc == 3)
        return Check(argv[2]);
    return Usage();
}
