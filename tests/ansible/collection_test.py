#!/usr/bin/env python3
"""The collection tesk.console as ansible-doc and ansible-playbook see it.

ansible-doc must find both modules from the source tree and show their
options, return values and examples; every example (the modules' own and
ansible/examples/fleet.yml) must pass ansible-playbook --syntax-check, which
also resolves each module name. Exit code 77 (a skip for ctest) when
ansible-doc or ansible-playbook is not installed.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

SKIP = 77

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
