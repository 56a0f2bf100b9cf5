#!/usr/bin/env python3
"""The collection tesk.console as ansible-doc and ansible-playbook see it.

ansible-doc must find both modules from the source tree and show their
options, return values and examples; every example (the modules' own and
ansible/examples/fleet.yml) must pass ansible-playbook --syntax-check, which
also resolves each module name. The modules' runs of the console, with
stand-in consoles: a console that hangs is stopped at the timeout with
everything it started, and a failing console's own message is the task's
(of the plan, and of the apply after it);
an unknown option names exactly the documented ones as those the module
takes. Exit code 77 (a skip for ctest) when
ansible-doc or ansible-playbook is not installed.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77

# Stand-ins for tesk-console; they ignore their arguments. The hanging one
# starts a child and writes its pid to a file, to see that it is stopped
# too.
HANGING_CONSOLE = """#!/bin/sh
sleep 300 &
echo $! > "%(pidfile)s"
wait
"""
FAILING_CONSOLE = """#!/bin/sh
echo "QStandardPaths: noise" >&2
echo "tesk-console: \\"LocalComputer/LocalNoSuch\\" is not there" >&2
exit 2
"""
SILENT_CONSOLE = """#!/bin/sh
exit 0
"""
# Plans a change, and fails when it is made.
FAILING_APPLY_CONSOLE = """#!/bin/sh
step='{"path": "LocalComputer/LocalPolicyAccount/VelcorLocalLogin", "action": "update", "fields": ["value"]}'
for argument; do
  if [ "$argument" = --check ]; then
    echo "{\\"plan\\": [$step]}"
    exit 0
  fi
done
echo "{\\"plan\\": [$step], \\"applied\\": [], \\"failed\\": {\\"path\\": \\"LocalComputer/LocalPolicyAccount/VelcorLocalLogin\\", \\"action\\": \\"update\\", \\"reason\\": \\"the file is locked\\"}}"
echo "tesk-console: \\"LocalComputer/LocalPolicyAccount/VelcorLocalLogin\\": the file is locked" >&2
exit 1
"""

# The options and return values each module's documentation must give.
EXPECTED = {
    'tesk.console.tesk_settings': {
        'options': {'document', 'content', 'missing', 'root', 'plugins', 'console', 'timeout'},
        'return': {'plan', 'changes', 'skipped_entries', 'applied', 'failed_step'},
    },
    'tesk.console.tesk_export': {
        'options': {'path', 'root', 'plugins', 'console', 'timeout'},
        'return': {'document', 'settings'},
    },
}


def process_gone(pid):
    try:
        with open('/proc/%d/stat' % pid) as stream:
            return stream.read().split(') ', 1)[1].startswith('Z')
    except (OSError, IndexError):
        return True


def stop_child(pidfile):
    """Kills the hanging stand-in's child that a faulty module left running."""
    try:
        with open(pidfile) as stream:
            os.kill(int(stream.read()), 9)
    except (OSError, ValueError):
        pass


def console_runs(work, environment):
    """The modules' task results with stand-in consoles, from the json callback."""
    failures = []
    pidfile = os.path.join(work, 'child.pid')
    document = os.path.join(work, 'document.json')
    with open(document, 'w') as stream:
        stream.write('{}')
    cases = [
        # name, console script, module, arguments, text the message must hold
        ('hanging console', HANGING_CONSOLE % {'pidfile': pidfile}, 'tesk_export', {'timeout': 2},
         'did not end within 2 seconds and was stopped'),
        ('failing console', FAILING_CONSOLE, 'tesk_settings', {'document': document},
         '"LocalComputer/LocalNoSuch" is not there'),
        ('console without output', SILENT_CONSOLE, 'tesk_export', {}, 'export printed no JSON document'),
        ('apply failing after its plan', FAILING_APPLY_CONSOLE, 'tesk_settings', {'document': document},
         '"LocalComputer/LocalPolicyAccount/VelcorLocalLogin": the file is locked'),
    ]
    # The options the code takes are those its documentation gives.
    for module in sorted(EXPECTED):
        short = module.rsplit('.', 1)[1]
        cases.append(('unknown option of %s' % short, SILENT_CONSOLE, short, {'no_such_option': 1, 'root': '/'}
                      if short == 'tesk_export' else {'no_such_option': 1, 'document': document},
                      'Supported parameters include: %s.' % ', '.join(sorted(EXPECTED[module]['options']))))
    ansible = shutil.which('ansible')
    run_environment = dict(environment, ANSIBLE_STDOUT_CALLBACK='json', ANSIBLE_LOAD_CALLBACK_PLUGINS='1')
    if not ansible or subprocess.run([shutil.which('ansible-doc'), '-t', 'callback', 'json'], env=environment,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode != 0:
        print('SKIP: the console runs (no ansible command or json callback)')
        return failures
    for name, script, module, arguments, message in cases:
        console = os.path.join(work, 'console-%s' % name.replace(' ', '-').replace('/', '-'))
        with open(console, 'w') as stream:
            stream.write(script)
        os.chmod(console, 0o755)
        started = time.monotonic()
        argv = [ansible, 'localhost', '-i', 'localhost,', '-c', 'local',
                '-e', 'ansible_python_interpreter={{ ansible_playbook_python }}',
                '-m', 'tesk.console.' + module, '-a', json.dumps(dict(arguments, console=console))]
        # A session of its own, so that a module that hangs is stopped with
        # everything below it.
        process = subprocess.Popen(argv, env=run_environment, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                   cwd=work, start_new_session=True)
        try:
            stdout, stderr = process.communicate(timeout=60)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, 9)
            process.communicate()
            failures.append('%s: the task did not end within 60 s' % name)
            stop_child(pidfile)
            continue
        run = subprocess.CompletedProcess(argv, process.returncode, stdout, stderr)
        try:
            result = json.loads(run.stdout)['plays'][0]['tasks'][0]['hosts']['localhost']
        except (ValueError, KeyError, IndexError):
            failures.append('%s: no result: %s %s' % (name, run.stdout.decode()[-1000:], run.stderr.decode()[-1000:]))
            continue
        if not result.get('failed') or message not in result.get('msg', ''):
            failures.append('%s: the task gave %s' % (name, json.dumps(result)[:1000]))
        if name == 'apply failing after its plan' and result.get('failed_step', {}).get('reason') != 'the file is locked':
            failures.append('%s: no failed step: %s' % (name, json.dumps(result)[:1000]))
        if name == 'failing console' and 'QStandardPaths' in result.get('msg', ''):
            failures.append('%s: the message holds more than the console\'s own: %s' % (name, result['msg']))
        if name == 'hanging console':
            if time.monotonic() - started > 30:
                failures.append('%s: the task took %.0f s' % (name, time.monotonic() - started))
            try:
                with open(pidfile) as stream:
                    child = int(stream.read())
            except (OSError, ValueError):
                failures.append('%s: the stand-in did not start its child' % name)
                continue
            deadline = time.monotonic() + 10
            while not process_gone(child) and time.monotonic() < deadline:
                time.sleep(0.1)
            if not process_gone(child):
                failures.append('%s: the console\'s child %d is still running' % (name, child))
                stop_child(pidfile)
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--collections', required=True, help='the folder holding ansible_collections/')
    options = parser.parse_args()
    collections = os.path.abspath(options.collections)
    ansible_doc = shutil.which('ansible-doc')
    ansible_playbook = shutil.which('ansible-playbook')
    if not ansible_doc or not ansible_playbook:
        print('SKIP: ansible-doc or ansible-playbook is not installed (scripts/setup installs ansible-core); '
              'the collection test did not run')
        return SKIP

    work = tempfile.mkdtemp(prefix='tesk-collection-')
    environment = dict(os.environ)
    environment.update({
        'ANSIBLE_COLLECTIONS_PATH': collections,
        'ANSIBLE_HOME': os.path.join(work, 'ansible-home'),
        'ANSIBLE_LOCAL_TEMP': os.path.join(work, 'ansible-home', 'tmp'),
        'ANSIBLE_REMOTE_TEMP': os.path.join(work, 'ansible-home', 'remote-tmp'),
        'ANSIBLE_CONFIG': os.path.join(work, 'ansible.cfg'),
        'ANSIBLE_NOCOLOR': '1',
    })
    with open(environment['ANSIBLE_CONFIG'], 'w') as stream:
        stream.write('[defaults]\n')
    failures = []
    try:
        listed = subprocess.run([ansible_doc, '-t', 'module', '--json', '-l', 'tesk.console'], env=environment,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120, cwd=work)
        names = set(json.loads(listed.stdout or b'{}')) if listed.returncode == 0 else set()
        if names != set(EXPECTED):
            failures.append('ansible-doc lists %s: %s' % (sorted(names), listed.stderr.decode()))

        documented = subprocess.run([ansible_doc, '-t', 'module', '--json'] + sorted(EXPECTED), env=environment,
                                    stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120, cwd=work)
        docs = json.loads(documented.stdout) if documented.returncode == 0 else {}
        if documented.returncode != 0:
            failures.append('ansible-doc failed: %s' % documented.stderr.decode())
        example_tasks = []
        for name, expected in EXPECTED.items():
            entry = docs.get(name) or {}
            doc = entry.get('doc') or {}
            if not doc.get('short_description') or not doc.get('description'):
                failures.append('%s has no description' % name)
            got = set(doc.get('options') or {})
            if got != expected['options']:
                failures.append('%s documents the options %s, not %s' % (name, sorted(got), sorted(expected['options'])))
            got = set(entry.get('return') or {})
            if got != expected['return']:
                failures.append('%s documents the return values %s, not %s'
                                % (name, sorted(got), sorted(expected['return'])))
            if not (entry.get('examples') or '').strip():
                failures.append('%s has no examples' % name)
            example_tasks.append(entry.get('examples') or '')
        missing = (docs.get('tesk.console.tesk_settings') or {}).get('doc', {}).get('options', {}).get('missing', {})
        if missing.get('choices') != ['fail', 'skip'] or missing.get('default') != 'fail':
            failures.append('the option missing is documented as %s' % missing)

        # The examples as the tasks of one play, and the example playbook.
        examples = os.path.join(work, 'examples.yml')
        with open(examples, 'w') as stream:
            stream.write('- hosts: all\n  gather_facts: false\n  tasks:\n')
            for text in example_tasks:
                stream.write(''.join('    ' + line + '\n' for line in text.splitlines()))
        fleet = os.path.join(collections, 'examples', 'fleet.yml')
        for playbook in (examples, fleet):
            checked = subprocess.run([ansible_playbook, '-i', 'localhost,', '--syntax-check', playbook],
                                     env=environment, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                     timeout=120, cwd=work)
            if checked.returncode != 0:
                failures.append('%s fails the syntax check: %s' % (os.path.basename(playbook), checked.stdout.decode()))

        failures += console_runs(work, environment)
    finally:
        shutil.rmtree(work)

    for failure in failures:
        print('FAIL: %s' % failure)
    if failures:
        return 1
    print('PASS: ansible-doc shows %s' % ', '.join(sorted(EXPECTED)))
    return 0


if __name__ == '__main__':
    sys.exit(main())
