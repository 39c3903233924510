// The tests' own PostgreSQL server: PostgreSQL's programs run as child processes, each bounded
// by its own timeout and by a deadline here, their output kept for the message of a failure.
#include "board/postgres_server.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace lapo::testing {

namespace fs = std::filesystem;

namespace {

// Builds a throwaway PostgreSQL cluster in a scratch folder and hands out connection URLs to fresh
// databases on it. The constructor finds the programs, prepares the folder, runs initdb and starts
// the server; the destructor stops it. Server control goes through pgCtl() and statements through
// sql(), and both hand their command to run(), which appends its output to commands.log so that a
// failure can quote the tail. When the tests run as root, the server's programs are switched to a
// user of their own. running_ records whether there is a server to stop or to drop databases on.
constexpr const char* kServerUser = "lapo-pgtest";  // PostgreSQL will not run as root
constexpr const char* kDatabaseUser = "lapo";
constexpr const char* kWaitSeconds = "60";  // pg_ctl's own bound on starting and stopping
// Longer than pg_ctl's 60 seconds, so that pg_ctl can give up and report by itself before run()
// kills it.
constexpr auto kCommandDeadline = std::chrono::seconds(120);
constexpr int kPortTries = 5;  // a free port may be taken before the server binds it

// The bin folder of the newest PostgreSQL installed, with every program the tests run.
std::optional<fs::path> findBin() {
  std::optional<fs::path> best;
  // Below the 0 that a folder without a plain number gets, so such a folder can still be chosen
  // when no numbered one is complete.
  int bestVersion = -1;
  std::error_code error;
  // With the error code, a folder that does not exist gives an empty loop and so no result, not an
  // exception.
  for (const auto& version : fs::directory_iterator("/usr/lib/postgresql", error)) {
    const fs::path bin = version.path() / "bin";
    const char* const programs[] = {"initdb", "pg_ctl", "psql", "postgres"};
    const bool complete = std::all_of(
        std::begin(programs), std::end(programs),
        [&](const char* program) { return ::access((bin / program).c_str(), X_OK) == 0; });
    // Versions are compared as numbers: as text "9" would beat "16". At most five digits pass,
    // which keeps std::stoi within an int.
    const std::string name = version.path().filename().string();
    const bool numbered =
        !name.empty() && name.size() < 6 &&
        std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
    const int number = numbered ? std::stoi(name) : 0;
    if (complete && number > bestVersion) {
      best = bin;
      bestVersion = number;
    }
  }
  return best;
}

// The last 3000 bytes of the file, or all of a shorter one. A file that cannot be opened gives an
// empty text, so a failure message can be built before the server has written a log.
std::string tailOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  constexpr std::size_t kTail = 3000;
  return text.size() > kTail ? text.substr(text.size() - kTail) : text;
}

// Runs `args` in `cwd`, its output appended to `log`, and gives its exit status (-1 when it
// did not exit by itself); killed past the deadline.
int run(const std::vector<std::string>& args, const fs::path& cwd, const fs::path& log) {
  // Built before the fork, because the child must not allocate memory. The pointers borrow from
  // `args`, which outlives their use.
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const std::string dir = cwd.string();
  const std::string logFile = log.string();
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("cannot start " + args.front());
  if (child == 0) {
    // Only calls that are safe between fork and exec.
    const int out = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    const int in = ::open("/dev/null", O_RDONLY);
    // 126 and 127 reach the parent as ordinary exit statuses, so a failed setup or exec counts as
    // a failed command.
    if (out < 0 || in < 0 || ::chdir(dir.c_str()) != 0) ::_exit(126);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(out, 2);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  const auto deadline = std::chrono::steady_clock::now() + kCommandDeadline;
  int status = 0;
  // WNOHANG gives 0 while the child still runs, so the loop can watch the deadline between looks.
  // After a kill the blocking wait collects the child, leaving no zombie.
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

fs::path runuserProgram() {
  for (const char* path : {"/usr/sbin/runuser", "/sbin/runuser", "/usr/bin/runuser"}) {
    if (::access(path, X_OK) == 0) return path;
  }
  throw std::runtime_error("runuser (util-linux) is needed to run PostgreSQL as " +
                           std::string(kServerUser));
}

// The server's own user, made when missing (two test runs may both try at once).
const struct passwd& serverUser(const fs::path& log) {
  // The entry lies in getpwnam's own static storage: use or copy it before the next lookup.
  if (const struct passwd* user = ::getpwnam(kServerUser)) return *user;
  for (const char* useradd : {"/usr/sbin/useradd", "/sbin/useradd"}) {
    if (::access(useradd, X_OK) == 0) {
      run({useradd, "--system", "--no-create-home", "--home-dir", "/nonexistent", "--shell",
           "/usr/sbin/nologin", kServerUser},
          "/", log);
      break;
    }
  }
  // The second lookup decides, not useradd's exit status: useradd also fails when another run has
  // just made the user.
  if (const struct passwd* user = ::getpwnam(kServerUser)) return *user;
  throw std::runtime_error("cannot make the user " + std::string(kServerUser) + ": " + tailOf(log));
}

// A port of 127.0.0.1 that nothing listens on now.
int freePort() {
  // Binding to port 0 lets the kernel choose a free port, and getsockname reads which one. The
  // socket is closed before the return, so the port is only likely to be free still;
  // startOnFreePort() allows for that.
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  if (probe < 0) throw std::runtime_error("cannot open a socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  const bool bound = ::bind(probe, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
                     ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size) == 0;
  ::close(probe);
  if (!bound) throw std::runtime_error("cannot find a free port on 127.0.0.1");
  return ntohs(address.sin_port);
}

}  // namespace

std::optional<std::string> PostgresServer::missing() {
  if (findBin()) return std::nullopt;
  return "PostgreSQL's programs (initdb, pg_ctl, psql in /usr/lib/postgresql/*/bin) are not "
         "installed (apt-get install postgresql): the PostgreSQL store is not tried";
}

PostgresServer::PostgresServer() : home_(scratch_.path() / "pg") {
  const std::optional<fs::path> bin = findBin();
  if (!bin) throw std::runtime_error(*missing());
  bin_ = *bin;
  // The server's user reaches its folder through the scratch folder.
  fs::permissions(scratch_.path(), fs::perms::owner_all | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read |
                                       fs::perms::others_exec);
  fs::create_directory(home_);
  fs::permissions(home_, fs::perms::owner_all);
  // Only root needs the other user. Otherwise user_ stays empty and pgCtl() runs the programs
  // directly.
  if (::geteuid() == 0) {
    const struct passwd& user = serverUser(scratch_.path() / "commands.log");
    user_ = user.pw_name;
    if (::chown(home_.c_str(), user.pw_uid, user.pw_gid) != 0) {
      throw std::runtime_error("cannot give " + home_.string() + " to " + user_);
    }
  }
  initialise();
  startOnFreePort();
}

// Nothing may be thrown from here, so both attempts swallow their failures.
PostgresServer::~PostgresServer() {
  if (!running_) return;
  try {
    stop();
  } catch (const std::exception&) {
    // Stopped the hard way, so that no server outlives its removed folder.
    try {
      pgCtl("immediate");
    } catch (const std::exception&) {
    }
  }
}

void PostgresServer::initialise() {
  pgCtl("initdb");
  // Appended after initdb has written the file, since a later setting overrides an earlier one.
  // Durability is switched off for speed: the data need not survive a crash.
  std::ofstream conf(home_ / "data" / "postgresql.conf", std::ios::app);
  conf << "\n# the tests' own server\n"
       << "listen_addresses = '127.0.0.1'\n"
       << "unix_socket_directories = '" << home_.string() << "'\n"
       << "fsync = off\nsynchronous_commit = off\nfull_page_writes = off\n"
       << "shared_buffers = 16MB\nmax_parallel_workers_per_gather = 0\n";
}

void PostgresServer::startOnFreePort() {
  for (int attempt = 0; attempt < kPortTries && !running_; ++attempt) {
    port_ = freePort();
    {
      // The inner block closes the stream, so the port is on disk before the server reads it. A
      // retry appends another line, which overrides the last try's.
      std::ofstream conf(home_ / "data" / "postgresql.conf", std::ios::app);
      conf << "port = " << port_ << "\n";  // the last one read counts
    }
    try {
      start();
    } catch (const std::runtime_error&) {
      // Failures of the first four tries are dropped and a new port is tried; the fifth reaches
      // the caller.
      if (attempt + 1 == kPortTries) throw;
    }
  }
}

void PostgresServer::start() {
  pgCtl("start");
  // Reached only when pgCtl() did not throw, so a failed start leaves running_ false and the loop
  // goes on.
  running_ = true;
}

void PostgresServer::stop() {
  pgCtl("stop");
  running_ = false;
}

void PostgresServer::pgCtl(const std::string& action) {
  const std::string data = (home_ / "data").string();
  std::vector<std::string> args;
  // The command line follows "--", so runuser does not take the program's options as its own.
  if (!user_.empty()) args = {runuserProgram().string(), "-u", user_, "--"};
  if (action == "initdb") {
    args.insert(args.end(), {(bin_ / "initdb").string(), "-D", data, "-U", kDatabaseUser, "-A",
                             "trust", "-E", "UTF8", "--locale=C", "-N"});
  } else if (action == "start") {
    args.insert(args.end(), {(bin_ / "pg_ctl").string(), "-D", data, "-l",
                             (home_ / "server.log").string(), "-w", "-t", kWaitSeconds, "start"});
  } else {
    // "stop" becomes the mode "fast"; any other action is passed as the mode itself, as the
    // destructor does with "immediate".
    args.insert(args.end(), {(bin_ / "pg_ctl").string(), "-D", data, "-w", "-t", kWaitSeconds, "-m",
                             action == "stop" ? "fast" : action, "stop"});
  }
  const fs::path log = scratch_.path() / "commands.log";
  if (run(args, home_, log) != 0) {
    throw std::runtime_error("PostgreSQL's " + action + " failed:\n" + tailOf(log) +
                             "\nserver log:\n" + tailOf(home_ / "server.log"));
  }
}

void PostgresServer::sql(const std::string& statement) {
  const fs::path log = scratch_.path() / "commands.log";
  const std::string connection = "host=127.0.0.1 port=" + std::to_string(port_) +
                                 " user=" + kDatabaseUser + " dbname=postgres connect_timeout=10";
  // -X skips the user's psqlrc, which could change the outcome. psql runs as the tests' own user,
  // over TCP.
  const int status = run({(bin_ / "psql").string(), "-X", "-q", "-v", "ON_ERROR_STOP=1", "-d",
                          connection, "-c", statement},
                         scratch_.path(), log);
  if (status != 0) {
    throw std::runtime_error("psql failed on \"" + statement + "\":\n" + tailOf(log));
  }
}

std::string PostgresServer::url(const std::string& database) const {
  return "postgresql://" + std::string(kDatabaseUser) + "@127.0.0.1:" + std::to_string(port_) +
         "/" + database;
}

std::string PostgresServer::newDatabase() {
  // The count gives t_1, t_2 and so on, which cannot clash because the cluster starts out new.
  const std::string name = "t_" + std::to_string(++databases_);
  sql("CREATE DATABASE " + name);
  return url(name);
}

void PostgresServer::dropDatabase(const std::string& databaseUrl) {
  // The name is what follows the last slash, so the URL must have the form url() gives: one ending
  // in "/t_3" drops t_3. FORCE ends connections still open to it, which would otherwise make the
  // drop fail.
  const std::string name = databaseUrl.substr(databaseUrl.rfind('/') + 1);
  if (running_) sql("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
}

PostgresServer& sharedPostgresServer() {
  // Started on the first call, shared by later ones and stopped when the program exits. If the
  // constructor throws, the next call tries again.
  static const std::unique_ptr<PostgresServer> server = std::make_unique<PostgresServer>();
  return *server;
}

}  // namespace lapo::testing
