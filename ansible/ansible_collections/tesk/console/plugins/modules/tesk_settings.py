#!/usr/bin/python
# -*- coding: utf-8 -*-
# Brings a host's console settings to an exported document.

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r'''
---
module: tesk_settings
short_description: Bring the security console's settings to an exported document
version_added: "1.0.0"
description:
  - Plans with C(tesk-console apply --check) how to reach a settings document
    that C(tesk-console export) wrote, and then carries the plan out with
    C(tesk-console apply).
  - In check mode only the plan is made; nothing on the host changes.
  - The task is C(changed) only when the plan creates, updates or removes a
    setting, so a second run against the same document reports no change.
  - With C(--diff) the module shows, for each setting that differs, the
    fields it has on the host and the fields the document gives.
  - A document the host cannot take fails that host with the console's
    message; the other hosts of the play go on.
options:
  document:
    description:
      - Path of the settings document on the managed host.
      - Exactly one of C(document) and C(content) is given.
    type: path
  content:
    description:
      - The settings document itself, as a mapping (for example the
        C(document) that M(tesk.console.tesk_export) returned) or as JSON
        text. It is written to a private temporary file on the managed host.
    type: raw
  missing:
    description:
      - What to do with entries that lie under a user or group the host
        does not have.
      - C(fail) refuses the whole document and names every such entry;
        nothing changes.
      - C(skip) leaves those entries out (they are listed in C(skipped_entries) and
        as warnings) and carries out the rest.
      - Entries missing for any other reason (a plug-in that is not loaded)
        always fail.
    type: str
    choices: [fail, skip]
    default: fail
  root:
    description:
      - System root the console works on (C(--root)); the real system when
        not given.
    type: path
  plugins:
    description:
      - Folder of the plug-ins to load (C(--plugins)); the console's own when
        not given.
    type: path
  console:
    description:
      - The console program, a path or a name looked up on the search path.
    type: path
    default: tesk-console
  timeout:
    description:
      - Seconds each run of the console may take before it is stopped and
        the task fails; 0 for no limit.
    type: int
    default: 600
attributes:
  check_mode:
    support: full
  diff_mode:
    support: full
requirements:
  - tesk-console on the managed host
  - Python 3 on the managed host
notes:
  - The console is run with an argument list, never through a shell.
seealso:
  - module: tesk.console.tesk_export
author:
  - The tesk-console developers
'''

EXAMPLES = r'''
- name: Bring every host to the fleet's settings, skipping absent users
  tesk.console.tesk_settings:
    document: /etc/tesk/fleet-settings.json
    missing: skip

- name: Take the settings of a reference host
  tesk.console.tesk_export:
  register: reference
  delegate_to: reference.example.org
  run_once: true

- name: Give them to the others
  tesk.console.tesk_settings:
    content: "{{ reference.document }}"
    missing: skip

- name: Rehearse on a copy of the system
  tesk.console.tesk_settings:
    document: /srv/fleet/settings.json
    root: /srv/rehearsal/root
  check_mode: true
  diff: true
'''

RETURN = r'''
plan:
  description:
    - The steps of the plan, as C(tesk-console apply) prints them, in the
      order they are made. Each has C(path) and C(action) (C(create),
      C(update), C(remove), C(unchanged) or C(skip)); creates and updates
      list the C(fields) that differ; a skipped step says why in C(skipped).
  returned: always
  type: list
  elements: dict
  sample:
    - {path: LocalComputer/LocalUsers/bob/LocalUserMac, action: update, fields: [properties.maxLevel]}
    - {path: LocalComputer/LocalUsers/zed/LocalUserMac, action: skip,
       skipped: 'not there: no node "zed" under "LocalComputer/LocalUsers"'}
changes:
  description: The paths of the settings the plan creates, updates or removes.
  returned: always
  type: list
  elements: str
  sample: [LocalComputer/LocalUsers/bob/LocalUserMac]
skipped_entries:
  description:
    - The paths of the entries left out because their user or group is
      missing (with C(missing=skip)). Ansible keeps the key C(skipped) for
      a task that did not run, hence the name.
  returned: always
  type: list
  elements: str
  sample: [LocalComputer/LocalUsers/zed/LocalUserMac]
applied:
  description: The paths of the steps carried out (none in check mode).
  returned: always
  type: list
  elements: str
failed_step:
  description: The step that failed, with its C(reason) when the console gave one.
  returned: when a step of the plan failed
  type: dict
'''

import json
import os
import tempfile

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.tesk.console.plugins.module_utils.tesk_console import (
    CONSOLE_ARGUMENT_SPEC,
    TeskConsole,
)

CHANGING_ACTIONS = ('create', 'update', 'remove')


def nested_fields(setting, fields):
    """The named fields of a setting ("properties.KEY" inside "properties")."""
    picked = {}
    for field in fields:
        if field.startswith('properties.'):
            name = field[len('properties.'):]
            properties = setting.get('properties') or {}
            if name in properties:
                picked.setdefault('properties', {})[name] = properties[name]
        elif field in setting:
            picked[field] = setting[field]
    return picked


def setting_diffs(plan, current, wanted):
    """One diff per setting the plan changes: before on the host, after in the document."""
    diffs = []
    for step in plan:
        action = step.get('action')
        if action not in CHANGING_ACTIONS:
            continue
        path = step.get('path')
        if action == 'update':
            before = nested_fields(current.get(path) or {}, step.get('fields') or [])
            after = nested_fields(wanted.get(path) or {}, step.get('fields') or [])
        elif action == 'create':
            before, after = {}, wanted.get(path) or {}
        else:
            before, after = current.get(path) or {}, {}
        diffs.append(dict(
            before_header='%s (on the host)' % path,
            after_header='%s (%s)' % (path, action),
            before=json.dumps(before, indent=2, sort_keys=True) + '\n' if before else '',
            after=json.dumps(after, indent=2, sort_keys=True) + '\n' if after else '',
        ))
    return diffs


def document_file(module):
    """The path of the document on this host, writing content to a private file."""
    content = module.params['content']
    if content is None:
        path = module.params['document']
        if not os.path.isfile(path) or not os.access(path, os.R_OK):
            module.fail_json(msg='cannot read the settings document "%s"' % path)
        return path
    if isinstance(content, (dict, list)):
        text = json.dumps(content)
    else:
        text = str(content)
    descriptor, path = tempfile.mkstemp(prefix='tesk-settings-', suffix='.json', dir=module.tmpdir)
    with os.fdopen(descriptor, 'w') as stream:
        stream.write(text)
    return path


def read_document(path):
    try:
        with open(path) as stream:
            document = json.load(stream)
    except (OSError, ValueError):
        return {}
    return document if isinstance(document, dict) else {}


def run_module():
    argument_spec = dict(
        document=dict(type='path'),
        content=dict(type='raw'),
        missing=dict(type='str', choices=['fail', 'skip'], default='fail'),
    )
    argument_spec.update(CONSOLE_ARGUMENT_SPEC)
    module = AnsibleModule(
        argument_spec=argument_spec,
        mutually_exclusive=[('document', 'content')],
        required_one_of=[('document', 'content')],
        supports_check_mode=True,
    )
    console = TeskConsole(module)
    path = document_file(module)
    missing = ['--missing', module.params['missing']]

    result = dict(changed=False, plan=[], changes=[], skipped_entries=[], applied=[])
    planned = console.run(['apply', path, '--check'] + missing)
    if planned.output is not None:
        result['plan'] = planned.output.get('plan', [])
        result['skipped_entries'] = planned.output.get('skipped', [])
    if planned.rc != 0 or planned.output is None:
        module.fail_json(msg=planned.failure('apply --check'), rc=planned.rc, cmd=planned.argv, **result)

    for warning in planned.warnings():
        module.warn(warning)
    result['changes'] = [step['path'] for step in result['plan'] if step.get('action') in CHANGING_ACTIONS]
    result['changed'] = bool(result['changes'])
    if module._diff and result['changes']:
        current = console.export().get('settings', {})
        wanted = read_document(path).get('settings', {})
        result['diff'] = setting_diffs(result['plan'], current, wanted)
    if module.check_mode or not result['changed']:
        module.exit_json(**result)

    applied = console.run(['apply', path] + missing)
    if applied.output is not None:
        result['plan'] = applied.output.get('plan', result['plan'])
        result['applied'] = applied.output.get('applied', [])
        if 'failed' in applied.output:
            result['failed_step'] = applied.output['failed']
    if applied.rc != 0 or applied.output is None:
        module.fail_json(msg=applied.failure('apply'), rc=applied.rc, cmd=applied.argv, **result)
    module.exit_json(**result)


def main():
    run_module()


if __name__ == '__main__':
    main()
