// Puzzle files of the library tool.
#include "files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lev {

namespace {

// Reads the whole file in 64 KiB chunks until fread returns 0. The file is closed on success and
// on error alike, and *bytes is left untouched when the file cannot be opened.
bool slurp(const std::string& path, std::string* bytes, std::string* error) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        *error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    bytes->clear();
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        bytes->append(buf, n);
    }
    // A zero from fread means either end of file or an error, so ferror tells the two apart once
    // the loop ends.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        *error = "cannot read " + path;
        return false;
    }
    return true;
}

} // namespace

// Compares the last four characters after lowering ASCII capitals, so "A.LEV" counts as a library.
// A name shorter than four characters never does.
bool is_library_path(const std::string& path) {
    if (path.size() < 4) {
        return false;
    }
    std::string ext = path.substr(path.size() - 4);
    for (char& c : ext) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return ext == ".lev";
}

bool read_puzzles(const std::string& path, std::vector<grid>* out, std::string* error) {
    out->clear();
    std::string bytes;
    if (!slurp(path, &bytes, error)) {
        return false;
    }
    // This check runs before the format is chosen, so an empty ".lev" file is rejected too, even
    // though zero is a multiple of the record size.
    if (bytes.empty()) {
        *error = path + ": empty file";
        return false;
    }
    if (is_library_path(path)) {
        // With 41-byte records, an 82-byte file gives two puzzles and an 83-byte file is rejected.
        if (bytes.size() % LIBRARY_RECORD_SIZE != 0) {
            *error = path + ": size " + std::to_string(bytes.size()) +
                     " bytes is not a multiple of " + std::to_string(LIBRARY_RECORD_SIZE);
            return false;
        }
        out->reserve(bytes.size() / LIBRARY_RECORD_SIZE);
        for (std::size_t off = 0; off < bytes.size(); off += LIBRARY_RECORD_SIZE) {
            record r;
            std::memcpy(r.data(), bytes.data() + off, LIBRARY_RECORD_SIZE);
            out->push_back(unpack_record(r));
        }
        return true;
    }
    // Each '\n' ends a line, and a last line without one is still parsed. A trailing newline adds
    // no empty puzzle, because start then equals the size. An empty line in the middle fails as
    // "found 0" characters.
    std::size_t start = 0;
    long line = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) {
            end = bytes.size();
        }
        ++line;
        grid g;
        std::string why;
        if (!parse_line(std::string_view(bytes).substr(start, end - start), &g, &why)) {
            *error = path + ": line " + std::to_string(line) + ": " + why;
            // Cleared so that a failed read never hands the caller the puzzles parsed before the
            // bad line.
            out->clear();
            return false;
        }
        out->push_back(g);
        // When the last line had no newline, end equals the size, so start goes one past it and
        // the loop stops.
        start = end + 1;
    }
    return true;
}

std::string library_bytes(const std::vector<grid>& puzzles) {
    std::string s;
    s.reserve(puzzles.size() * LIBRARY_RECORD_SIZE);
    for (const grid& g : puzzles) {
        const record r = pack_record(g);
        s.append(reinterpret_cast<const char*>(r.data()), r.size());
    }
    return s;
}

std::string text_lines(const std::vector<grid>& puzzles) {
    std::string s;
    // 82 bytes a puzzle: 81 characters plus the newline.
    s.reserve(puzzles.size() * 82);
    for (const grid& g : puzzles) {
        s += format_line(g);
        s += '\n';
    }
    return s;
}

// mkstemp replaces the six X's in tmp in place. The temporary file sits in the same directory as
// path, so the rename stays on one filesystem and swaps the new contents in as a whole.
bool write_file_atomically(const std::string& path, const std::string& bytes, std::string* error) {
    std::string tmp = path + ".XXXXXX";
    const int fd = mkstemp(tmp.data());
    if (fd < 0) {
        *error = "cannot create a file beside " + path + ": " + std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // An interrupted write is retried. A return of zero counts as a failure so the loop cannot
        // spin forever.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            *error = "cannot write " + path + ": " + std::strerror(errno);
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // mkstemp makes the file private; give it the usual permissions.
    ::fchmod(fd, 0644);
    // close can report an error from an earlier write, so its result is checked. On any failure
    // the temporary file is removed.
    if (::close(fd) != 0 || std::rename(tmp.c_str(), path.c_str()) != 0) {
        *error = "cannot write " + path + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

} // namespace lev
