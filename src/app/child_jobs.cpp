/*
 * Spreads numbered jobs over forked processes and gathers their answers through one pipe per
 * process. Each child works through its stride of indices, writes JSON lines and exits, while the
 * parent polls the pipes, cuts the bytes into lines and hands valid answers to the caller. End of
 * file on a pipe marks that child as finished, and the children are waited for once reading is
 * over.
 */
#include "app/child_jobs.hpp"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace tv {
namespace {

using json = nlohmann::json;

// Writes all of `text` down `out`; false when the reader has gone.
bool writeAll(int out, const std::string& text) {
    // A pipe may accept part of the text, so writing goes on from where the last call stopped.
    for (std::size_t written = 0; written < text.size();) {
        const ssize_t n = ::write(out, text.data() + written, text.size() - written);
        if (n <= 0)
            return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// The k-th process's share of the work, one JSON line per answer down `out`, each with its index.
[[noreturn]] void workInChild(std::size_t count, int jobs, int k,
                              const std::function<json(std::size_t)>& work, int out) {
    for (std::size_t i = static_cast<std::size_t>(k); i < count; i += static_cast<std::size_t>(jobs)) {
        const json line = {{"index", i}, {"answer", work(i)}};
        if (!writeAll(out, line.dump() + "\n"))
            _exit(3);
    }
    ::close(out);
    // _exit rather than exit: the forked copy must not run the parent's exit handlers or flush its
    // stdio buffers.
    _exit(0);
}

// `fd` is the parent's read end, -1 once closed; `pending` holds bytes received after the last
// complete line.
struct Child {
    pid_t pid;
    int fd;
    std::string pending;
};

// Starts the processes; fewer than asked when the system refuses more.
std::vector<Child> startChildren(std::size_t count, int jobs, const std::function<json(std::size_t)>& work) {
    std::vector<Child> children;
    std::fflush(nullptr);  // nothing buffered is written twice by the children
    for (int k = 0; k < jobs; ++k) {
        int fds[2];
        if (::pipe(fds) != 0)
            break;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            // The fork also copied the read ends of the children started earlier. Left open here,
            // they would keep those pipes from breaking when the parent goes away.
            for (const Child& c : children)
                ::close(c.fd);
            workInChild(count, jobs, k, work, fds[1]);
        }
        ::close(fds[1]);
        if (pid < 0) {
            ::close(fds[0]);
            break;
        }
        children.push_back({pid, fds[0], {}});
    }
    return children;
}

// Takes the whole lines a child has sent so far.
void takeLines(Child& c, std::vector<bool>& got,
               const std::function<void(std::size_t, const json&)>& arrived) {
    // One read can end in the middle of a line or carry several. What follows the last newline
    // stays in `pending` for the next read.
    for (std::size_t end; (end = c.pending.find('\n')) != std::string::npos;) {
        // Parsing without exceptions: a malformed line gives a discarded value, which fails the
        // is_object test below and is skipped.
        const json line = json::parse(c.pending.substr(0, end), nullptr, false);
        c.pending.erase(0, end + 1);
        if (!line.is_object() || !line.contains("index") || !line["index"].is_number_unsigned())
            continue;
        const std::size_t index = line["index"].get<std::size_t>();
        // An index out of range or already answered is dropped, so `arrived` runs at most once per
        // index.
        if (index >= got.size() || got[index])
            continue;
        got[index] = true;
        arrived(index, line.value("answer", json()));
    }
}

}  // namespace

std::vector<bool> runForkedJobs(std::size_t count, int jobs, const std::function<json(std::size_t)>& work,
                                const std::function<void(std::size_t, const json&)>& arrived) {
    std::vector<bool> got(count, false);
    if (count == 0)
        return got;
    // No more processes than jobs, so no share is empty: 3 jobs over 8 processes become 3. The
    // 1024 limit also keeps the cast to int in range.
    jobs = std::clamp(jobs, 1, static_cast<int>(std::min<std::size_t>(count, 1024)));
    std::vector<Child> children = startChildren(count, jobs, work);
    // A share whose process could not be started is done here, one after another.
    for (int k = static_cast<int>(children.size()); k < jobs; ++k)
        for (std::size_t i = static_cast<std::size_t>(k); i < count; i += static_cast<std::size_t>(jobs)) {
            // If 2 of 3 processes started and count is 7, this process does indices 2 and 5
            // itself.
            got[i] = true;
            arrived(i, work(i));
        }
    while (true) {
        std::vector<pollfd> polls;
        for (const Child& c : children)
            if (c.fd >= 0)
                polls.push_back({c.fd, POLLIN, 0});
        if (polls.empty())
            break;
        if (::poll(polls.data(), polls.size(), -1) < 0)
            break;
        for (Child& c : children) {
            const auto ready =
                std::find_if(polls.begin(), polls.end(), [&](const pollfd& p) { return p.fd == c.fd; });
            // Any event counts, not just POLLIN: a hang-up has to reach read, whose 0 closes the
            // pipe and lets the loop end.
            if (c.fd < 0 || ready == polls.end() || ready->revents == 0)
                continue;
            char buffer[4096];
            const ssize_t n = ::read(c.fd, buffer, sizeof buffer);
            if (n <= 0) {
                ::close(c.fd);
                c.fd = -1;
                continue;
            }
            c.pending.append(buffer, static_cast<std::size_t>(n));
            takeLines(c, got, arrived);
        }
    }
    for (const Child& c : children) {
        int status = 0;
        ::waitpid(c.pid, &status, 0);
    }
    return got;
}

}  // namespace tv
