// Runs the measures of a measure file against their floors and prints the
// table of medians, spreads, ratios and goals (docs/benchmarks.md).
//
//   bench_run --bin DIR --systems DIR [--rounds N] [--only REGEX] MEASURES
//
// Every measure is a whole process (or the part of it the process times
// itself, see "part"), started with posix_spawn and waited for with wait4,
// which gives its wall time and its peak resident memory. Each round runs
// every measure and then its floors, or the floors first every second time,
// so that a measure and its floors see the same state of the machine; a
// short measure runs several times a round (shortRun). One round before the
// first is not counted: it fills the page cache.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

// POSIX leaves it to the program to declare this; runOnce() copies it for each child.
extern char **environ;

namespace {

// One "goal" line of a measure. It holds when the figure computed for its kind is at most the
// limit.
struct Goal
{
    QString kind;         // ratio, memory, added, linear, memory-linear, polls, stall, quit
    // One id for "added", two for "linear" and "memory-linear" (A, then B), none for the other
    // kinds; load() enforces the number.
    QStringList measures; // the other measures a growth goal compares with
    double limit = 0;
    QString text; // as written in the file, for the table
};

// One counted run. For a command that times itself, seconds is the figure it printed, while
// mebibytes is still the peak of the whole process.
struct Sample
{
    double seconds = 0;
    double mebibytes = 0;
};

// A command line with its results. The warm-up adds no sample, so samples stays empty until round
// 1.
struct Command
{
    QStringList arguments;
    std::vector<Sample> samples;
    bool part = false; // a floor that prints "seconds S" (floor-part)
};

// One block of the measure file together with its results: load() fills the description, the
// rounds and countPolls() the rest.
struct Measure
{
    QString id;
    QString title;
    // The size of the system measured; the growth goals divide by differences of it.
    long users = 0;
    bool part = false;
    Command run;
    std::vector<Command> floors;
    std::vector<Goal> goals;
    // One value in milliseconds per counted run, filled only when the measure has a "stall" or
    // "quit" goal.
    std::vector<double> stalls;
    // From a heartbeat log with steps: the quit step's stall (its time), and
    // each other step's longest stall in the last round.
    std::vector<double> quits;
    std::vector<std::pair<QString, double>> steps;
    // Stays -1 until countPolls() has run, which happens only for a measure with a "polls" goal.
    long polls = -1;
    // The first failure. Once it is set, the measure and its floors are not run again and its
    // goals count as missed.
    QString failure;
    int repeats = 1; // runs of the measure and its floors in each round
};

// What runOnce() hands back. ok needs a normal exit with code 0; output is filled only when the
// caller named an output file.
struct Outcome
{
    bool ok = false;
    Sample sample;
    QString failure;
    QByteArray output;
};

// Uses the monotonic clock, so that setting the system time during a run cannot distort a
// difference. 12 s and 500000000 ns give 12.5.
double now()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

// A measure whose warm-up run is shorter than this runs shortRepeats times in
// every round, with its floors each time. Its median is then of that many
// more samples: a run of some milliseconds moves by as much with the state
// of the machine, and an "added" goal divides the difference of two such
// medians by a difference of a few milliseconds.
constexpr double shortRun = 0.1;
// With the default five rounds a short measure ends up with 25 samples instead of 5.
constexpr int shortRepeats = 5;

// Splits a command line at blanks; single and double quotes group, as in sh.
QStringList splitCommand(const QString &line, QString *error)
{
    QStringList words;
    QString word;
    // Tells an empty quoted word from no word at all: the line run a '' b gives four words, the
    // third one empty.
    bool inWord = false;
    QChar quote;
    for (const QChar c : line) {
        // Inside quotes a blank or the other kind of quote is an ordinary character. There is no
        // escape character: a backslash stays in the word.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                word += c;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A quote opens or continues a word without ending it, so ab'c d'e becomes the one
            // word abc de.
            quote = c;
            inWord = true;
        } else if (c.isSpace()) {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // The error is written only in this case, so the caller has to pass in an empty string and
    // test it; the words are returned either way.
    if (!quote.isNull())
        *error = QStringLiteral("unclosed quote");
    if (inWord)
        words.append(word);
    return words;
}

// Starts arguments, waits for it, and takes its time and peak memory. Its
// standard output goes to outputFile when one is given (else /dev/null), its
// standard error to errorFile.
Outcome runOnce(const QStringList &arguments, const QByteArray &outputFile, const QByteArray &errorFile,
                const QByteArray &heartbeatLog = QByteArray())
{
    Outcome outcome;
    // Owns the bytes that argv points into. The pointers are taken once it is complete, and it has
    // to live until the spawn.
    std::vector<QByteArray> storage;
    for (const QString &argument : arguments)
        storage.push_back(QFile::encodeName(argument));
    std::vector<char *> argv;
    for (QByteArray &argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    std::vector<QByteArray> environment;
    // A heartbeat variable inherited from the caller is dropped, so that only a run given a log
    // here writes one; 19 is the length of the compared prefix with its equals sign.
    for (char **entry = environ; *entry; ++entry) {
        if (qstrncmp(*entry, "TESK_HEARTBEAT_LOG=", 19) != 0)
            environment.emplace_back(*entry);
    }
    if (!heartbeatLog.isEmpty())
        environment.push_back("TESK_HEARTBEAT_LOG=" + heartbeatLog);
    std::vector<char *> envp;
    for (QByteArray &entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Reading standard input gives end of file at once, so a command cannot wait for the terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.isEmpty() ? "/dev/null" : outputFile.constData(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Truncated each time, because the runs of a measure share the same file names; an error text
    // is then from the run that failed.
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    // Taken before the spawn, so the time includes creating the process and loading the program.
    const double start = now();
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so strerror() gets that value and not errno.
    if (spawned != 0) {
        outcome.failure
            = QStringLiteral("cannot start %1: %2").arg(arguments.first(), QString::fromLocal8Bit(strerror(spawned)));
        return outcome;
    }
    int status = 0;
    rusage usage{};
    // A signal can interrupt the wait, which is then repeated. wait4 reports the usage of this one
    // child, whereas getrusage for all children would keep the largest peak of any earlier run.
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) { }
    outcome.sample.seconds = now() - start;
    // Linux gives ru_maxrss in KiB: 51200 becomes 50 MiB.
    outcome.sample.mebibytes = usage.ru_maxrss / 1024.0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        QFile errors(QFile::decodeName(errorFile));
        errors.open(QIODevice::ReadOnly);
        // Only the last 300 bytes of the error output go into the message, where the reason for
        // giving up usually stands.
        const QString tail = QString::fromLocal8Bit(errors.readAll().right(300)).trimmed();
        outcome.failure = (WIFEXITED(status) ? QStringLiteral("exit code %1").arg(WEXITSTATUS(status))
                                             : QStringLiteral("signal %1").arg(WTERMSIG(status)))
                          + (tail.isEmpty() ? QString() : QStringLiteral(": ") + tail);
        return outcome;
    }
    if (!outputFile.isEmpty()) {
        QFile output(QFile::decodeName(outputFile));
        if (output.open(QIODevice::ReadOnly))
            outcome.output = output.readAll();
    }
    outcome.ok = true;
    return outcome;
}

// Takes its values by copy because it sorts them. An even number gives the mean of the middle two:
// 1, 2, 4, 9 give 3. No values give NAN, which report() shows as a goal not held.
double median(std::vector<double> values)
{
    if (values.empty())
        return NAN;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::vector<double> secondsOf(const Command &command)
{
    std::vector<double> values;
    for (const Sample &sample : command.samples)
        values.push_back(sample.seconds);
    return values;
}

std::vector<double> memoryOf(const Command &command)
{
    std::vector<double> values;
    for (const Sample &sample : command.samples)
        values.push_back(sample.mebibytes);
    return values;
}

// The sum of the floors' medians: floors of 0.05 s and 0.10 s make 0.15 s. A measure without
// floors yields NAN rather than 0, so a "ratio" goal on it gets no figure instead of a division by
// zero.
double floorSeconds(const Measure &measure)
{
    double sum = 0;
    for (const Command &floor : measure.floors)
        sum += median(secondsOf(floor));
    return measure.floors.empty() ? NAN : sum;
}

// What the floors of measure add to those of base: the floors that run the
// same command in both (the empty Qt start) do the same work at every size,
// so only the others count; the difference of the shared ones is noise.
double addedFloorSeconds(const Measure &measure, const Measure &base)
{
    // Floors are shared when their whole argument lists are equal. With a shared start of 0.05 s,
    // an own floor of 0.30 s here and one of 0.10 s in the base, the result is 0.30 - 0.10 = 0.20
    // s.
    auto ownSum = [](const Measure &of, const Measure &other) {
        double sum = 0;
        for (const Command &floor : of.floors) {
            const bool shared = std::any_of(other.floors.begin(), other.floors.end(),
                                            [&floor](const Command &o) { return o.arguments == floor.arguments; });
            if (!shared)
                sum += median(secondsOf(floor));
        }
        return sum;
    };
    return ownSum(measure, base) - ownSum(base, measure);
}

// Holds the measures from reading the file to printing the table. The calls go in the order
// load(), select() if wanted, run(), report(): each works on what the one before left in
// m_measures.
class Bench
{
public:
    bool load(const QString &fileName, const QString &bin, const QString &systems, QString *error);
    void select(const QRegularExpression &only);
    void run(int rounds);
    // Returns the program's exit code: 0 when no goal was missed, else 1.
    int report(QTextStream &out);

private:
    void runMeasure(Measure &measure, int round);
    void countPolls(Measure &measure);
    // The pointer leads into m_measures and does not survive adding or erasing a measure.
    const Measure *find(const QString &id) const;
    // The goal's figure (NAN when it cannot be computed) and whether it holds.
    double figure(const Measure &measure, const Goal &goal, QString *why) const;

    std::vector<Measure> m_measures;
    // Holds the output, error, heartbeat and strace files of the runs; it is removed together with
    // the Bench.
    QTemporaryDir m_scratch;
};

// Reads the file line by line: a "measure" line opens a block, and the lines after it belong to
// that block until the next one. The first error ends the reading, with the message in error and
// false returned.
bool Bench::load(const QString &fileName, const QString &bin, const QString &systems, QString *error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot read %1").arg(fileName);
        return false;
    }
    // Counts blank and comment lines too, so that the number in a message is the one an editor
    // shows.
    int number = 0;
    while (!file.atEnd()) {
        ++number;
        QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Replaced before the line is split, so a folder whose name has blanks needs quotes around
        // the placeholder in the measure file.
        line.replace(QLatin1String("@console"), bin + QStringLiteral("/tesk-console"));
        line.replace(QLatin1String("@bin"), bin);
        line.replace(QLatin1String("@systems"), systems);
        QString splitError;
        const QStringList words = splitCommand(line, &splitError);
        const QString where = QStringLiteral("%1:%2: ").arg(fileName).arg(number);
        if (!splitError.isEmpty()) {
            *error = where + splitError;
            return false;
        }
        const QString keyword = words.first();
        if (keyword == QLatin1String("measure")) {
            bool ok = false;
            Measure measure;
            measure.id = words.value(1);
            // A missing number reads as an empty string, which toLong() refuses, so the check
            // below catches it as well.
            measure.users = words.value(2).toLong(&ok);
            measure.title = QStringList(words.mid(3)).join(QLatin1Char(' '));
            // A second measure with the same id is refused, because goals refer to measures by id
            // and find() stops at the first.
            if (!ok || measure.title.isEmpty() || find(measure.id)) {
                *error = where + QStringLiteral("expected \"measure ID USERS TITLE\" with a new ID");
                return false;
            }
            m_measures.push_back(measure);
            continue;
        }
        if (m_measures.empty()) {
            *error = where + QStringLiteral("\"%1\" before the first measure").arg(keyword);
            return false;
        }
        // Looked up anew for each line: adding a measure can move the vector's elements, which
        // would leave an older reference dangling.
        Measure &measure = m_measures.back();
        if (keyword == QLatin1String("run") && words.size() > 1) {
            // A second "run" line replaces the first, while "floor" lines add up.
            measure.run.arguments = words.mid(1);
        } else if ((keyword == QLatin1String("floor") || keyword == QLatin1String("floor-part")) && words.size() > 1) {
            Command floor;
            floor.arguments = words.mid(1);
            floor.part = keyword == QLatin1String("floor-part");
            measure.floors.push_back(floor);
        } else if (keyword == QLatin1String("part") && words.size() == 1) {
            measure.part = true;
        } else if (keyword == QLatin1String("goal") && words.size() >= 3) {
            Goal goal;
            goal.kind = words.at(1);
            // What stands between the kind and the limit: "goal linear a b 1.5" has five words, so
            // two are taken from index 2, a and b.
            goal.measures = words.mid(2, words.size() - 3);
            bool ok = false;
            goal.limit = words.last().toDouble(&ok);
            goal.text = QStringList(words.mid(1)).join(QLatin1Char(' '));
            static const QStringList kinds{"ratio",         "memory", "added", "linear",
                                           "memory-linear", "polls",  "stall", "quit"};
            // The ending covers both "linear" and "memory-linear".
            const int others = goal.kind == QLatin1String("added")           ? 1
                               : goal.kind.endsWith(QLatin1String("linear")) ? 2
                                                                             : 0;
            if (!ok || !kinds.contains(goal.kind) || goal.measures.size() != others) {
                *error = where + QStringLiteral("unknown goal \"%1\"").arg(goal.text);
                return false;
            }
            measure.goals.push_back(goal);
        } else {
            *error = where + QStringLiteral("unknown line \"%1\"").arg(line);
            return false;
        }
    }
    // Checked only after the whole file is read, so that a goal may name a measure that stands
    // further down.
    for (const Measure &measure : m_measures) {
        if (measure.run.arguments.isEmpty()) {
            *error = QStringLiteral("%1: measure %2 has no run line").arg(fileName, measure.id);
            return false;
        }
        for (const Goal &goal : measure.goals) {
            for (const QString &other : goal.measures) {
                if (!find(other)) {
                    *error
                        = QStringLiteral("%1: goal \"%2\" of %3 names no measure").arg(fileName, goal.text, measure.id);
                    return false;
                }
            }
        }
    }
    return true;
}

const Measure *Bench::find(const QString &id) const
{
    for (const Measure &measure : m_measures) {
        if (measure.id == id)
            return &measure;
    }
    return nullptr;
}

// Keeps the measures whose id matches, with the ones their goals compare with.
void Bench::select(const QRegularExpression &only)
{
    QSet<QString> keep;
    for (const Measure &measure : m_measures) {
        // The expression may match anywhere in the id; an exact choice needs ^ and $.
        if (!only.match(measure.id).hasMatch())
            continue;
        keep.insert(measure.id);
        for (const Goal &goal : measure.goals) {
            for (const QString &other : goal.measures)
                keep.insert(other);
        }
    }
    // remove_if keeps the order of those that stay, so the table still follows the file.
    m_measures.erase(std::remove_if(m_measures.begin(), m_measures.end(),
                                    [&keep](const Measure &measure) { return !keep.contains(measure.id); }),
                     m_measures.end());
}

// Runs one measure and its floors for one round. Round 0 is the warm-up: it only finds failures
// and sets repeats. Later rounds add samples and, where a goal asks for them, stalls.
void Bench::runMeasure(Measure &measure, int round)
{
    // The common start of this measure's scratch files; the runs differ only in the ending.
    const QByteArray scratch = QFile::encodeName(m_scratch.path()) + '/' + measure.id.toUtf8();
    // "quit" needs the heartbeat log as much as "stall" does, since both figures come from it.
    const bool stalls = std::any_of(measure.goals.begin(), measure.goals.end(), [](const Goal &goal) {
        return goal.kind == QLatin1String("stall") || goal.kind == QLatin1String("quit");
    });
    // main tells the measure's own command from a floor: only the former gets a heartbeat log and
    // decides about repeats. After a failure the remaining calls return at once.
    auto runCommand = [&](Command &command, bool main) {
        if (!measure.failure.isEmpty())
            return;
        const QByteArray log = main && stalls ? scratch + ".heartbeat" : QByteArray();
        const bool timesItself = (main && measure.part) || command.part;
        const Outcome outcome
            = runOnce(command.arguments, timesItself ? scratch + ".out" : QByteArray(), scratch + ".err", log);
        if (!outcome.ok) {
            measure.failure
                = QStringLiteral("%1 failed, %2").arg(command.arguments.join(QLatin1Char(' ')), outcome.failure);
            return;
        }
        if (round == 0) {
            // Compares the time of the whole process, even for a measure that times only a part of
            // itself.
            if (main && outcome.sample.seconds < shortRun)
                measure.repeats = shortRepeats;
            return;
        }
        Sample sample = outcome.sample;
        if (timesItself) {
            // The line may stand among other output, since ^ and $ match at each line here; the
            // first such line counts. "seconds 0.012500" gives 0.0125.
            const QRegularExpressionMatch match
                = QRegularExpression(QStringLiteral("^seconds ([0-9.]+)$"), QRegularExpression::MultilineOption)
                      .match(QString::fromUtf8(outcome.output));
            if (!match.hasMatch()) {
                measure.failure = QStringLiteral("%1 printed no \"seconds\" line").arg(command.arguments.first());
                return;
            }
            sample.seconds = match.captured(1).toDouble();
        }
        command.samples.push_back(sample);
        if (main && stalls) {
            QFile file(QFile::decodeName(log));
            file.open(QIODevice::ReadOnly);
            const QString text = QString::fromUtf8(file.readAll());
            const QRegularExpressionMatch match
                = QRegularExpression(QStringLiteral("largest gap ([0-9.]+) ms")).match(text);
            // The "largest gap" line is required even when the log names steps, so a log without
            // it fails the measure.
            if (!match.hasMatch()) {
                measure.failure = QStringLiteral("no heartbeat log from %1").arg(command.arguments.first());
                return;
            }
            // A log of named steps: the stall is the longest of any step
            // but the quit, whose stall is its time.
            double longest = -1;
            // Below any real stall, so that a stall of 0 ms is still told from a step that never
            // came.
            double quit = -1;
            // Emptied for each run, so the table lists the steps of the last run only and not of
            // all of them together.
            measure.steps.clear();
            QRegularExpressionMatchIterator steps
                = QRegularExpression(QStringLiteral("^step (.+): longest stall ([0-9.]+) ms$"),
                                     QRegularExpression::MultilineOption)
                      .globalMatch(text);
            while (steps.hasNext()) {
                const QRegularExpressionMatch step = steps.next();
                const double ms = step.captured(2).toDouble();
                if (step.captured(1) == QLatin1String("quit")) {
                    quit = ms;
                    continue;
                }
                measure.steps.emplace_back(step.captured(1), ms);
                longest = std::max(longest, ms);
            }
            // Steps of 12 ms and 40.5 ms with a quit of 90 ms record a stall of 40.5 and a quit of
            // 90. Without any step but the quit, the log's largest gap is taken.
            measure.stalls.push_back(longest >= 0 ? longest : match.captured(1).toDouble());
            if (quit >= 0)
                measure.quits.push_back(quit);
        }
    };
    // The warm-up runs once; it sets how many times the rounds run.
    const int repeats = round == 0 ? 1 : measure.repeats;
    for (int repeat = 0; repeat < repeats; ++repeat) {
        // Counts the runs across rounds so that the order alternates without a break. With five
        // repeats, round 1 has the numbers 0 to 4 and starts with the measure, and round 2 goes on
        // at 5 with the floors first. With one repeat, the even rounds start with the floors.
        const bool floorsFirst = round > 0 && ((round - 1) * repeats + repeat) % 2 == 1;
        if (!floorsFirst)
            runCommand(measure.run, true);
        for (Command &floor : measure.floors)
            runCommand(floor, false);
        if (floorsFirst)
            runCommand(measure.run, true);
    }
}

// The poll-family system calls of one more run, counted by strace over all
// threads: a waiting loop that wakes without cause shows as thousands.
void Bench::countPolls(Measure &measure)
{
    if (!measure.failure.isEmpty())
        return;
    const QString counts = m_scratch.filePath(measure.id + QStringLiteral(".strace"));
    // -c asks for a summary table instead of a line per call, and -o puts it into its own file,
    // apart from the command's error output.
    QStringList arguments{QStringLiteral("strace"),
                          QStringLiteral("-f"),
                          QStringLiteral("-c"),
                          QStringLiteral("-o"),
                          counts,
                          QStringLiteral("-e"),
                          QStringLiteral("trace=poll,ppoll,select,pselect6,epoll_wait,epoll_pwait")};
    arguments.append(measure.run.arguments);
    const QByteArray scratch = QFile::encodeName(m_scratch.path()) + '/' + measure.id.toUtf8();
    // strace passes on the exit code of the command, so a failing command shows here too. The
    // sample is dropped: a traced run is slower than a plain one.
    const Outcome outcome = runOnce(arguments, QByteArray(), scratch + ".err");
    QFile file(counts);
    if (!outcome.ok || !file.open(QIODevice::ReadOnly)) {
        measure.failure = QStringLiteral("the run under strace failed: %1").arg(outcome.failure);
        return;
    }
    long calls = 0;
    // Matches a table row and captures the calls and the name; the errors column is there only for
    // calls that failed. A row "60.00 0.000120 4 30 5 poll" counts 30 calls.
    const QRegularExpression row(
        QStringLiteral("^\\s*[0-9.]+\\s+[0-9.]+\\s+[0-9]+\\s+([0-9]+)\\s+(?:[0-9]+\\s+)?(\\w+)$"));
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = row.match(line);
        // The table's last row is the sum of the others and would count each call twice.
        if (match.hasMatch() && match.captured(2) != QLatin1String("total"))
            calls += match.captured(1).toLong();
    }
    measure.polls = calls;
}

void Bench::run(int rounds)
{
    // Runs up to and including rounds, because round 0 is the warm-up: five rounds make six passes
    // over the measures.
    for (int round = 0; round <= rounds; ++round) {
        // The warm-up text has no place for the two numbers; printf ignores surplus arguments.
        std::fprintf(stderr, round == 0 ? "bench: warm-up round" : "\nbench: round %d of %d", round, rounds);
        for (Measure &measure : m_measures) {
            std::fputc('.', stderr);
            runMeasure(measure, round);
        }
    }
    std::fputc('\n', stderr);
    // Done after the last round, so that tracing does not disturb the timed runs.
    for (Measure &measure : m_measures) {
        if (std::any_of(measure.goals.begin(), measure.goals.end(),
                        [](const Goal &goal) { return goal.kind == QLatin1String("polls"); }))
            countPolls(measure);
    }
}

// Computes a goal's figure from the medians. NAN means there is none; why is then set where a
// special reason is known, and otherwise stays empty for report() to fill in.
double Bench::figure(const Measure &measure, const Goal &goal, QString *why) const
{
    if (!measure.failure.isEmpty()) {
        *why = QStringLiteral("the measure failed");
        return NAN;
    }
    const double seconds = median(secondsOf(measure.run));
    // A median of 0.30 s over floors of 0.15 s gives 2, that is, twice the time of the bare work.
    if (goal.kind == QLatin1String("ratio"))
        return seconds / floorSeconds(measure);
    if (goal.kind == QLatin1String("memory"))
        return median(memoryOf(measure.run));
    if (goal.kind == QLatin1String("polls"))
        return measure.polls;
    if (goal.kind == QLatin1String("stall"))
        return median(measure.stalls);
    if (goal.kind == QLatin1String("quit")) {
        if (measure.quits.empty()) {
            *why = QStringLiteral("no quit step in the heartbeat log");
            return NAN;
        }
        return median(measure.quits);
    }
    std::vector<const Measure *> others;
    for (const QString &id : goal.measures) {
        others.push_back(find(id));
        if (!others.back()->failure.isEmpty()) {
            *why = QStringLiteral("%1 failed").arg(id);
            return NAN;
        }
    }
    if (goal.kind == QLatin1String("added")) {
        const Measure &base = *others[0];
        const double added = addedFloorSeconds(measure, base);
        // Written as a negation so that NAN, which fails each comparison, ends here too.
        if (!(added > 0)) {
            *why = QStringLiteral("the floors add nothing to %1's").arg(base.id);
            return NAN;
        }
        // The extra time over the extra floor: 0.90 s against the base's 0.50 s, with floors that
        // add 0.20 s, gives 2.
        return (seconds - median(secondsOf(base.run))) / added;
    }
    // linear A B: the cost per added user from B to this measure over the
    // cost per added user from A to B.
    const Measure &a = *others[0];
    const Measure &b = *others[1];
    auto value = [&goal](const Measure &m) {
        return goal.kind == QLatin1String("linear") ? median(secondsOf(m.run)) : median(memoryOf(m.run));
    };
    // With 100, 1000 and 10000 users taking 0.20, 0.29 and 1.19 s, early is 0.09 / 900 and late
    // 0.90 / 9000, both 0.0001 s per user: the figure is 1. A figure above 1 means that each
    // further user costs more as the system grows.
    const double late = (value(measure) - value(b)) / double(measure.users - b.users);
    const double early = (value(b) - value(a)) / double(b.users - a.users);
    return late / early;
}

// Prints one row per measure with its goals behind it and its floors and slowest steps below, then
// a closing line on all goals.
int Bench::report(QTextStream &out)
{
    out << QStringLiteral("%1 %2 %3 %4 %5 %6  %7\n")
               .arg(QStringLiteral("measure"), -58)
               .arg(QStringLiteral("median s"), 9)
               .arg(QStringLiteral("spread"), 7)
               .arg(QStringLiteral("floor s"), 8)
               .arg(QStringLiteral("ratio"), 7)
               .arg(QStringLiteral("peak MiB"), 8)
               .arg(QStringLiteral("goal: figure"));
    QStringList held;
    QStringList missed;
    for (const Measure &measure : m_measures) {
        const std::vector<double> seconds = secondsOf(measure.run);
        const double middle = median(seconds);
        QString row = QStringLiteral("%1 ").arg(measure.title.left(58), -58);
        if (!measure.failure.isEmpty() || seconds.empty()) {
            row += QStringLiteral("FAILED: %1").arg(measure.failure);
        } else {
            // The spread is the distance between the fastest and the slowest run in percent of the
            // median: 0.9 to 1.1 s around 1.0 s prints 20%.
            const auto range = std::minmax_element(seconds.begin(), seconds.end());
            const double floor = floorSeconds(measure);
            row += QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(middle, 9, 'f', 3)
                       .arg(QStringLiteral("%1%").arg(100 * (*range.second - *range.first) / middle, 0, 'f', 0), 7)
                       .arg(std::isnan(floor) ? QStringLiteral("-") : QString::number(floor, 'f', 3), 8)
                       .arg(std::isnan(floor) ? QStringLiteral("-") : QString::number(middle / floor, 'f', 2) + 'x', 7)
                       .arg(median(memoryOf(measure.run)), 8, 'f', 1);
        }
        out << row;
        // The first goal goes on the measure's own row, each further one on an indented line
        // below.
        bool first = true;
        for (const Goal &goal : measure.goals) {
            QString why;
            const double value = figure(measure, goal, &why);
            // The limit itself still holds. A goal without a figure counts as missed, so a failed
            // measure with goals cannot pass unnoticed.
            const bool holds = !std::isnan(value) && value <= goal.limit;
            const QString verdict
                = std::isnan(value)
                      ? QStringLiteral("not held (%1)").arg(why.isEmpty() ? QStringLiteral("no figure") : why)
                      : QStringLiteral("%1 -> %2")
                            .arg(value, 0, 'f', value < 10 ? 2 : 0)
                            .arg(holds ? "held" : "NOT HELD");
            const QString text = QStringLiteral("%1 <= %2: %3").arg(goal.kind, QString::number(goal.limit), verdict);
            if (!goal.measures.isEmpty())
                out << (first ? QStringLiteral("  ") : QStringLiteral("\n%1  ").arg(QString(), 100))
                    << QStringLiteral("%1 (vs %2)").arg(text, goal.measures.join(QLatin1String(", ")));
            else
                out << (first ? QStringLiteral("  ") : QStringLiteral("\n%1  ").arg(QString(), 100)) << text;
            first = false;
            (holds ? held : missed).append(QStringLiteral("%1 %2").arg(measure.id, goal.kind));
        }
        if (!measure.floors.empty()) {
            QStringList floors;
            for (const Command &floor : measure.floors)
                floors << QStringLiteral("%1 %2")
                              .arg(QFileInfo(floor.arguments.first()).fileName())
                              .arg(median(secondsOf(floor)), 0, 'f', 3);
            out << QStringLiteral("\n%1    floors: %2").arg(QString(), 58).arg(floors.join(QLatin1String(" + ")));
        }
        if (measure.part)
            out << QStringLiteral("\n%1    (times the part its program reports, not the whole process)")
                       .arg(QString(), 58);
        if (!measure.steps.empty()) {
            // The steps that stalled longest in the last round, for finding
            // which page a figure comes from.
            std::vector<std::pair<QString, double>> steps = measure.steps;
            std::sort(steps.begin(), steps.end(),
                      [](const std::pair<QString, double> &a, const std::pair<QString, double> &b) {
                          return a.second > b.second;
                      });
            // Sorted first, so the cut keeps the longest five. The minimum matters because
            // resize() would pad a shorter list with empty steps.
            steps.resize(std::min<size_t>(steps.size(), 5));
            for (const auto &step : steps)
                out << QStringLiteral("\n%1    stall %2 ms: %3")
                           .arg(QString(), 58)
                           .arg(step.second, 0, 'f', 1)
                           .arg(step.first);
        }
        out << '\n';
    }
    out << '\n';
    if (missed.isEmpty())
        out << QStringLiteral("All %1 goals hold.\n").arg(held.size());
    else
        out << QStringLiteral("%1 of %2 goals hold; not held: %3\n")
                   .arg(held.size())
                   .arg(held.size() + missed.size())
                   .arg(missed.join(QLatin1String(", ")));
    return missed.isEmpty() ? 0 : 1;
}

// Returns 2 so that a wrong call can be told from a missed goal, which is 1.
int usage()
{
    std::fputs("usage: bench_run --bin DIR --systems DIR [--rounds N] [--only REGEX] MEASURES\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    QString bin;
    QString systems;
    QString only;
    int rounds = 5;
    QString measures;
    while (!arguments.isEmpty()) {
        // An option that ends the line without its value matches none of the option branches and,
        // as it starts with a dash, is not taken for the file either: it leads to the usage text.
        // So does a second file name.
        const QString argument = arguments.takeFirst();
        if (argument == QLatin1String("--bin") && !arguments.isEmpty())
            bin = arguments.takeFirst();
        else if (argument == QLatin1String("--systems") && !arguments.isEmpty())
            systems = arguments.takeFirst();
        else if (argument == QLatin1String("--only") && !arguments.isEmpty())
            only = arguments.takeFirst();
        else if (argument == QLatin1String("--rounds") && !arguments.isEmpty())
            rounds = arguments.takeFirst().toInt();
        else if (measures.isEmpty() && !argument.startsWith(QLatin1Char('-')))
            measures = argument;
        else
            return usage();
    }
    // toInt() gives 0 for text that is no number, so the test of rounds refuses that too.
    if (bin.isEmpty() || systems.isEmpty() || measures.isEmpty() || rounds < 1)
        return usage();
    // Each program picks its platform as it would for a user: the console
    // its own for commands, the floors and the window bench offscreen.
    qunsetenv("QT_QPA_PLATFORM");

    Bench bench;
    QString error;
    // The folders are made absolute before they go into the commands, so relative ones are
    // resolved once, against the folder this program was started in.
    if (!bench.load(measures, QDir(bin).absolutePath(), QDir(systems).absolutePath(), &error)) {
        std::fprintf(stderr, "bench_run: %s\n", qPrintable(error));
        return 2;
    }
    if (!only.isEmpty())
        bench.select(QRegularExpression(only));
    bench.run(rounds);
    QTextStream out(stdout);
    return bench.report(out);
}
