#!/usr/bin/python
# -*- coding: utf-8 -*-
# Returns a host's console settings, as tesk-console export writes them.

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r'''
---
module: tesk_export
short_description: Return the security console's settings of a host
version_added: "1.0.0"
description:
  - Runs C(tesk-console export) and returns the settings document it prints,
    for registering a baseline, for comparing hosts, or as the content of
    M(tesk.console.tesk_settings) on other hosts.
  - The module changes nothing; it runs in check mode too.
options:
  path:
    description:
      - Only the settings under this console path (for example
        C(LocalComputer/LocalMac)); every setting when not given.
    type: str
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
      - Seconds the export may take before it is stopped and the task fails;
        0 for no limit.
    type: int
    default: 600
attributes:
  check_mode:
    support: full
  diff_mode:
    support: none
requirements:
  - tesk-console on the managed host
  - Python 3 on the managed host
notes:
  - The console is run with an argument list, never through a shell.
seealso:
  - module: tesk.console.tesk_settings
author:
  - The tesk-console developers
'''

EXAMPLES = r'''
- name: Register the MAC settings of each host
  tesk.console.tesk_export:
    path: LocalComputer/LocalMac
  register: mac

- name: Keep a baseline on the control node
  ansible.builtin.copy:
    content: "{{ mac.document | to_nice_json }}"
    dest: "baselines/{{ inventory_hostname }}.json"
  delegate_to: localhost

- name: Tell the hosts whose settings are not those of the first host
  ansible.builtin.debug:
    msg: "{{ inventory_hostname }} differs"
  when: mac.settings != hostvars[ansible_play_hosts[0]].mac.settings
'''

RETURN = r'''
document:
  description:
    - The whole document as C(tesk-console export) printed it, with
      C(format), C(version), C(path), C(lists) and C(settings); the content
      M(tesk.console.tesk_settings) takes.
  returned: success
  type: dict
settings:
  description: The settings of the document, keyed by console path.
  returned: success
  type: dict
  sample:
    LocalComputer/LocalPolicyAccount/VelcorLocalLogin: {kind: VelcorLocalLoginData, value: 1}
'''

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.tesk.console.plugins.module_utils.tesk_console import (
    CONSOLE_ARGUMENT_SPEC,
    TeskConsole,
)


def run_module():
    argument_spec = dict(path=dict(type='str'))
    argument_spec.update(CONSOLE_ARGUMENT_SPEC)
    module = AnsibleModule(argument_spec=argument_spec, supports_check_mode=True)
    document = TeskConsole(module).export(module.params['path'])
    module.exit_json(changed=False, document=document, settings=document.get('settings', {}))


def main():
    run_module()


if __name__ == '__main__':
    main()
