#!/usr/bin/env python3
"""The collection tesk.console across a fleet of copies of the sample system.

Four hosts on the local connection, each a copy of the sample system with
one difference (a user removed, another user label, another audit default,
a category added and a device rule removed), are brought to one document
exported from the sample system, with missing: skip. The checks read Ansible's JSON callback output:

- check mode with --diff changes no file and shows each difference;
- the first run changes the hosts whose settings differ and skips the
  removed user's entries, after which every host exports the document;
- a second run changes nothing anywhere;
- a document that cannot be applied fails its host only.

Exit code 77 (a skip for ctest) when ansible-playbook or Ansible's json
callback (the collection ansible.posix, in Debian's package ansible) is not
installed.
"""

import argparse
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile

SKIP = 77
REMOVED_USER = 'dave'
LABEL = 'LocalComputer/LocalUsers/bob/LocalUserMac'
AUDIT = 'LocalComputer/LocalAudit'
CATEGORIES = 'LocalComputer/LocalMac/LocalMacCategories'
EXTRA_CATEGORY = CATEGORIES + '/20'
RULE = 'LocalComputer/LocalDevice/LocalDeviceRules/Card readers'
BAD_CATEGORY = 'LocalComputer/LocalMac/LocalMacCategories/70'
CONSOLE_WINDOW_SETTINGS = 'var/lib/tesk-console/settings/'
SETTINGS_TASK = 'Bring the host to the fleet\'s settings'
EXPORT_TASK = 'Export the host\'s settings'


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


class Fleet:
    def __init__(self, options, work):
        self.options = options
        self.work = work
        self.hosts = {}

    def console(self, root, *arguments):
        argv = [self.options.console, '--root', root, '--plugins', self.options.plugins] + list(arguments)
        run = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
        if run.returncode != 0:
            raise Failure('%s ended with %d: %s' % (' '.join(argv), run.returncode, run.stderr.decode()))
        return json.loads(run.stdout)

    def copy(self, name):
        root = os.path.join(self.work, name)
        shutil.copytree(self.options.sample_root, root, symlinks=True)
        return root

    def set_up(self):
        reference = self.copy('reference')
        document = self.console(reference, 'export')
        self.settings = document['settings']
        self.document = os.path.join(self.work, 'fleet.json')
        with open(self.document, 'w') as stream:
            json.dump(document, stream)
        check(LABEL in self.settings and AUDIT in self.settings, 'the export lacks the label or the audit default')

        # A category the page refuses: the plan is made, its step fails.
        bad = dict(document)
        bad['settings'] = dict(self.settings)
        bad['settings'][BAD_CATEGORY] = {'kind': 'MacElementData', 'value': 70, 'synonym': 'Far'}
        self.bad_document = os.path.join(self.work, 'bad.json')
        with open(self.bad_document, 'w') as stream:
            json.dump(bad, stream)

        self.hosts['nouser'] = self.copy('nouser')
        self.console(self.hosts['nouser'], 'remove', 'LocalComputer/LocalUsers/' + REMOVED_USER)
        self.hosts['label'] = self.copy('label')
        level = self.settings[LABEL]['properties']['maxLevel']
        self.console(self.hosts['label'], 'update', LABEL,
                     json.dumps({'properties': {'maxLevel': 1 if level != 1 else 0}}))
        self.hosts['audit'] = self.copy('audit')
        self.console(self.hosts['audit'], 'update', AUDIT,
                     json.dumps({'kind': 'AuditElementData', 'failAudit': '0xff', 'successAudit': '0xff'}))
        # Another list: a category the document lacks, a device rule missing.
        self.hosts['lists'] = self.copy('lists')
        self.console(self.hosts['lists'], 'create', CATEGORIES,
                     json.dumps({'kind': 'MacElementData', 'value': 20, 'synonym': 'Design'}))
        self.console(self.hosts['lists'], 'remove', RULE)

        inventory = {'all': {'children': {'fleet': {'hosts': {
            name: {'ansible_connection': 'local',
                   'ansible_python_interpreter': '{{ ansible_playbook_python }}',
                   'tesk_root': root,
                   # One host is given the document itself rather than its path.
                   'tesk_by_content': name == 'label'}
            for name, root in self.hosts.items()}}}}}
        self.inventory = os.path.join(self.work, 'inventory.json')
        with open(self.inventory, 'w') as stream:
            json.dump(inventory, stream)
        self.config = os.path.join(self.work, 'ansible.cfg')
        with open(self.config, 'w') as stream:
            stream.write('[defaults]\n')

    def snapshot(self, name):
        """Every file of a host's root with its mode and a hash of its bytes.

        The console's own window settings (the pages' column widths, which
        the pages save when they are destroyed, so in a sanitizer build's
        full teardown after a command too) are no setting of the system and
        are left out.
        """
        files = {}
        root = self.hosts[name]
        for folder, _, names in os.walk(root):
            for file_name in names:
                path = os.path.join(folder, file_name)
                if os.path.relpath(path, root).startswith(CONSOLE_WINDOW_SETTINGS):
                    continue
                status = os.lstat(path)
                if os.path.islink(path):
                    files[os.path.relpath(path, root)] = ('link', os.readlink(path))
                else:
                    with open(path, 'rb') as stream:
                        files[os.path.relpath(path, root)] = (status.st_mode, hashlib.sha256(stream.read()).hexdigest())
        return files

    def play(self, *arguments, broken_host=None):
        """The play's JSON callback output: {task name: {host: result}} and the stats."""
        environment = dict(os.environ)
        home = os.path.join(self.work, 'ansible-home')
        environment.update({
            'ANSIBLE_CONFIG': self.config,
            'ANSIBLE_COLLECTIONS_PATH': self.options.collections,
            'ANSIBLE_STDOUT_CALLBACK': 'json',
            'ANSIBLE_HOME': home,
            'ANSIBLE_LOCAL_TEMP': os.path.join(home, 'tmp'),
            'ANSIBLE_REMOTE_TEMP': os.path.join(home, 'remote-tmp'),
            'ANSIBLE_NOCOLOR': '1',
            'ANSIBLE_FORKS': '3',
        })
        extra = {'tesk_console': self.options.console, 'tesk_plugins': self.options.plugins,
                 'fleet_document': self.document, 'bad_document': self.bad_document}
        if broken_host:
            extra['broken_host'] = broken_host
        argv = [self.options.ansible_playbook, '-i', self.inventory, self.options.playbook,
                '-e', json.dumps(extra)] + list(arguments)
        run = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=environment,
                             cwd=self.work, timeout=600)
        try:
            output = json.loads(run.stdout)
        except ValueError:
            raise Failure('ansible-playbook %s printed no JSON (exit code %d): %s %s'
                          % (' '.join(arguments), run.returncode, run.stdout.decode()[-2000:],
                             run.stderr.decode()[-2000:]))
        tasks = {}
        for play in output['plays']:
            for task in play['tasks']:
                tasks[task['task']['name']] = task['hosts']
        return run.returncode, tasks, output['stats']


def changed_files(before, after):
    return sorted(path for path in set(before) | set(after) if before.get(path) != after.get(path))


def failed_hosts(tasks):
    """host: message of each failed host, for the messages of a failed run."""
    return json.dumps({host: result.get('msg') for results in tasks.values()
                       for host, result in results.items() if result.get('failed')})


def skipped_entries(settings):
    marks = ('LocalComputer/LocalUsers/%s/' % REMOVED_USER, 'LocalComputer/LocalGroups/%s/' % REMOVED_USER)
    return sorted(path for path in settings if path.startswith(marks))


def run_checks(fleet):
    removed = skipped_entries(fleet.settings)
    check(removed, 'the export names nothing of %s' % REMOVED_USER)
    differing = {'label', 'audit', 'lists'}

    # Check mode with --diff: what would change, and no file touched.
    before = {name: fleet.snapshot(name) for name in fleet.hosts}
    code, tasks, stats = fleet.play('--check', '--diff')
    check(code == 0, 'the check run failed: %s' % failed_hosts(tasks))
    results = tasks[SETTINGS_TASK]
    for name in fleet.hosts:
        check(fleet.snapshot(name) == before[name], 'the check run changed files of %s: %s'
              % (name, changed_files(before[name], fleet.snapshot(name))))
        check(results[name]['changed'] == (name in differing), 'check mode: %s changed is %s'
              % (name, results[name]['changed']))
        check(stats[name]['failures'] == 0, 'check mode: %s failed' % name)
    check(results['label']['changes'] == [LABEL], 'check mode: the label host plans %s' % results['label']['changes'])
    check(results['audit']['changes'] == [AUDIT], 'check mode: the audit host plans %s' % results['audit']['changes'])
    check(results['label']['applied'] == [], 'check mode applied something')
    label_diff = results['label'].get('diff')
    check(isinstance(label_diff, list) and len(label_diff) == 1, 'check mode: no diff of the label: %s' % label_diff)
    check(LABEL in label_diff[0]['before_header']
          and json.loads(label_diff[0]['before']) == {'properties': {'maxLevel': 1}}
          and json.loads(label_diff[0]['after']) == {'properties': {'maxLevel': fleet.settings[LABEL]['properties']['maxLevel']}},
          'check mode: the label diff is %s' % label_diff)
    audit_diff = results['audit'].get('diff')
    check(isinstance(audit_diff, list) and len(audit_diff) == 1
          and json.loads(audit_diff[0]['before']) == {'failAudit': '0xff', 'successAudit': '0xff'}
          and json.loads(audit_diff[0]['after']) == {key: fleet.settings[AUDIT][key]
                                                       for key in ('failAudit', 'successAudit')},
          'check mode: the audit diff is %s' % audit_diff)
    check(not results['nouser'].get('diff'), 'check mode: a diff for the host without changes')
    check(sorted(results['lists']['changes']) == sorted([RULE, EXTRA_CATEGORY]),
          'check mode: the lists host plans %s' % results['lists']['changes'])
    diffs = {diff['before_header'].split(' (')[0]: diff for diff in results['lists'].get('diff') or []}
    check(set(diffs) == {RULE, EXTRA_CATEGORY}, 'check mode: the lists host\'s diffs are %s' % list(diffs))
    check(diffs[RULE]['before'] == '' and json.loads(diffs[RULE]['after']) == fleet.settings[RULE],
          'check mode: the diff of the rule to create is %s' % diffs[RULE])
    check(json.loads(diffs[EXTRA_CATEGORY]['before']).get('synonym') == 'Design'
          and diffs[EXTRA_CATEGORY]['after'] == '',
          'check mode: the diff of the category to remove is %s' % diffs[EXTRA_CATEGORY])

    # The skipped entries are named, as steps of the plan and as warnings.
    nouser = results['nouser']
    check(sorted(nouser['skipped_entries']) == removed, 'skipped %s, not %s' % (nouser['skipped_entries'], removed))
    check(all(step['action'] == 'skip' for step in nouser['plan'] if step['path'] in removed),
          'the removed user\'s entries are not skip steps')
    for path in removed:
        check(any(path in warning for warning in nouser.get('warnings', [])), 'no warning names %s' % path)

    # The first run: the differing hosts change, then every host exports the
    # document (the removed user's entries aside).
    code, tasks, stats = fleet.play()
    check(code == 0, 'the first run failed: %s' % failed_hosts(tasks))
    results = tasks[SETTINGS_TASK]
    for name in fleet.hosts:
        check(results[name]['changed'] == (name in differing), 'first run: %s changed is %s'
              % (name, results[name]['changed']))
        check(stats[name]['changed'] == (1 if name in differing else 0), 'first run: stats of %s' % name)
    check(results['label']['applied'] == [LABEL] and results['audit']['applied'] == [AUDIT],
          'first run applied %s and %s' % (results['label']['applied'], results['audit']['applied']))
    check(sorted(results['lists']['applied']) == sorted([RULE, EXTRA_CATEGORY]),
          'first run applied %s on the lists host' % results['lists']['applied'])
    check(sorted(results['nouser']['skipped_entries']) == removed, 'first run: skipped %s' % results['nouser']['skipped_entries'])
    exports = tasks[EXPORT_TASK]
    for name in differing:
        check(exports[name]['settings'] == fleet.settings, 'first run: %s does not export the document' % name)
    for path, value in exports['nouser']['settings'].items():
        check(path in fleet.settings, 'the host without %s exports %s' % (REMOVED_USER, path))
        if path not in (LABEL, AUDIT):
            continue
        check(value == fleet.settings[path], 'the host without %s changed %s' % (REMOVED_USER, path))

    # A second run changes nothing.
    after_first = {name: fleet.snapshot(name) for name in fleet.hosts}
    code, tasks, stats = fleet.play()
    check(code == 0, 'the second run failed: %s' % failed_hosts(tasks))
    for name in fleet.hosts:
        check(stats[name]['changed'] == 0, 'second run: %s changed' % name)
        check(tasks[SETTINGS_TASK][name]['changes'] == [], 'second run: %s plans changes' % name)
        check(fleet.snapshot(name) == after_first[name], 'second run: files of %s changed' % name)

    # A document that cannot be applied fails its host; the others go on.
    before = fleet.snapshot('audit')
    code, tasks, stats = fleet.play(broken_host='audit')
    check(code != 0, 'the run with a bad document succeeded')
    failed = tasks[SETTINGS_TASK]['audit']
    check(failed.get('failed') is True, 'the host with the bad document did not fail: %s' % failed)
    check('Digit 70 is outside the range 0 to 63.' in failed.get('msg', ''),
          'the failure does not give the console\'s message: %s' % failed.get('msg'))
    # The console refuses the step when it plans (as the page would refuse
    # it), or the step fails when it is made: either way the result names it.
    refused = [step for step in failed.get('plan', []) if step.get('path') == BAD_CATEGORY and step.get('refused')]
    check(refused or failed.get('failed_step', {}).get('path') == BAD_CATEGORY,
          'the result names no refused or failed step: %s' % failed.get('failed_step'))
    check(fleet.snapshot('audit') == before, 'the failed apply changed files of its host')
    check(stats['audit']['failures'] == 1, 'stats of the failed host: %s' % stats['audit'])
    check('audit' not in tasks[EXPORT_TASK], 'the failed host went on to the next task')
    for name in ('nouser', 'label', 'lists'):
        check(stats[name]['failures'] == 0 and not tasks[SETTINGS_TASK][name].get('failed'),
              '%s failed beside the bad document' % name)
        check(tasks[EXPORT_TASK][name].get('failed') is not True and 'settings' in tasks[EXPORT_TASK][name],
              '%s did not go on to the next task' % name)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--console', required=True)
    parser.add_argument('--plugins', required=True)
    parser.add_argument('--sample-root', required=True)
    parser.add_argument('--collections', required=True, help='the folder holding ansible_collections/')
    parser.add_argument('--playbook', required=True)
    options = parser.parse_args()
    for name in ('console', 'plugins', 'sample_root', 'collections', 'playbook'):
        setattr(options, name, os.path.abspath(getattr(options, name)))
    options.ansible_playbook = shutil.which('ansible-playbook')
    if not options.ansible_playbook:
        print('SKIP: ansible-playbook is not installed (scripts/setup installs ansible-core); '
              'the fleet test did not run')
        return SKIP
    work = tempfile.mkdtemp(prefix='tesk-fleet-')
    # The json callback is ansible.posix's; ansible-core alone redirects the
    # name to it. (Ansible's own files go to the work folder, not ~/.ansible.)
    home = os.path.join(work, 'ansible-home')
    callback = subprocess.run([shutil.which('ansible-doc') or 'ansible-doc', '-t', 'callback', 'json'],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              env=dict(os.environ, ANSIBLE_HOME=home, ANSIBLE_LOCAL_TEMP=os.path.join(home, 'tmp')))
    if callback.returncode != 0:
        shutil.rmtree(work)
        print('SKIP: Ansible\'s json callback (ansible.posix, in the Debian package ansible that '
              'scripts/setup installs) is missing; the fleet test did not run')
        return SKIP

    try:
        fleet = Fleet(options, work)
        fleet.set_up()
        run_checks(fleet)
    except Failure as failure:
        print('FAIL: %s' % failure)
        if os.environ.get('TESK_KEEP_FLEET'):
            print('(the hosts are kept in %s)' % work)
        else:
            shutil.rmtree(work)
            print('(TESK_KEEP_FLEET=1 keeps the hosts for a look)')
        return 1
    except BaseException:
        shutil.rmtree(work)
        raise
    shutil.rmtree(work)
    print('PASS: the fleet of %d hosts' % len(fleet.hosts))
    return 0


if __name__ == '__main__':
    sys.exit(main())
