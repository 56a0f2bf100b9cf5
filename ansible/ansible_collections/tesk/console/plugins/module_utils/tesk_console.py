# -*- coding: utf-8 -*-
# Runs tesk-console's scripting commands for the modules of this collection.
#
# The console is run with an argument list, never through a shell, so no
# path, root or document name can change what is run. Each run is bounded
# by a timeout and runs in a session of its own, so that on a timeout the
# console and anything it started are killed together and nothing is left
# behind.

from __future__ import absolute_import, division, print_function

__metaclass__ = type

import json
import os
import signal
import subprocess


# The options every module of the collection takes, for argument_spec.
CONSOLE_ARGUMENT_SPEC = dict(
    root=dict(type='path'),
    plugins=dict(type='path'),
    console=dict(type='path', default='tesk-console'),
    timeout=dict(type='int', default=600),
)


class ConsoleRun(object):
    """The outcome of one run of tesk-console."""

    def __init__(self, argv, rc, stdout, stderr):
        self.argv = argv
        self.rc = rc
        self.stdout = stdout
        self.stderr = stderr
        self.output = None
        self.parse_error = None
        try:
            parsed = json.loads(stdout) if stdout.strip() else None
        except ValueError as error:
            parsed = None
            self.parse_error = str(error)
        if isinstance(parsed, dict):
            self.output = parsed

    def messages(self):
        """The console's own messages on standard error, without its name."""
        prefix = 'tesk-console: '
        return [line[len(prefix):].strip() for line in self.stderr.splitlines()
                if line.startswith(prefix) and line[len(prefix):].strip()]

    def errors(self):
        return [line for line in self.messages() if not line.startswith('warning: ')]

    def warnings(self):
        return [line[len('warning: '):] for line in self.messages() if line.startswith('warning: ')]

    def failure(self, what):
        """A message for fail_json: the console's own messages, else the end of its standard error."""
        errors = self.errors()
        if errors:
            return '; '.join(errors)
        if self.rc == 0 and self.output is None:
            return '%s printed no JSON document: %s' % (what, self.parse_error or 'empty output')
        rest = [line.strip() for line in self.stderr.splitlines() if line.strip()]
        if rest:
            return '%s ended with exit code %d: %s' % (what, self.rc, '; '.join(rest[-5:]))
        return '%s ended with exit code %d' % (what, self.rc)


class TeskConsole(object):
    """tesk-console [--root DIR] [--plugins DIR] COMMAND ... for one module."""

    def __init__(self, module):
        self.module = module
        params = module.params
        self.program = params['console']
        self.root = params.get('root')
        self.plugins = params.get('plugins')
        self.timeout = params.get('timeout')

    def argv(self, arguments):
        program = self.program
        if os.sep not in program:
            found = self.module.get_bin_path(program)
            if not found:
                self.module.fail_json(msg='the console program "%s" is not on the search path' % program)
            program = found
        argv = [program]
        if self.root:
            argv += ['--root', self.root]
        if self.plugins:
            argv += ['--plugins', self.plugins]
        return argv + list(arguments)

    def run(self, arguments):
        argv = self.argv(arguments)
        try:
            process = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                       stderr=subprocess.PIPE, start_new_session=True)
        except OSError as error:
            self.module.fail_json(msg='cannot start %s: %s' % (argv[0], error), cmd=argv)
        try:
            stdout, stderr = process.communicate(timeout=self.timeout if self.timeout and self.timeout > 0 else None)
        except subprocess.TimeoutExpired:
            self._kill(process)
            self.module.fail_json(msg='%s did not end within %d seconds and was stopped' % (argv[0], self.timeout),
                                  cmd=argv)
        except BaseException:
            self._kill(process)
            raise
        return ConsoleRun(argv, process.returncode, stdout.decode('utf-8', 'replace'),
                          stderr.decode('utf-8', 'replace'))

    @staticmethod
    def _kill(process):
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except OSError:
            pass
        process.communicate()

    def export(self, path=None):
        """The document of tesk-console export [PATH]; fails the module when it cannot be made."""
        arguments = ['export']
        if path:
            arguments.append(path)
        run = self.run(arguments)
        if run.rc != 0 or run.output is None:
            self.module.fail_json(msg=run.failure('export'), rc=run.rc, cmd=run.argv, stderr=run.stderr)
        return run.output
