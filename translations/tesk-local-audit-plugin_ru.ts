<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>AuditGroupsElement</name>
    <message>
        <source>Groups</source>
        <translation>Группы</translation>
    </message>
</context>
<context>
    <name>AuditUsersElement</name>
    <message>
        <source>Users</source>
        <translation>Пользователи</translation>
    </message>
</context>
<context>
    <name>DefaultAuditElement</name>
    <message>
        <source>Audit</source>
        <translation>Аудит</translation>
    </message>
</context>
<context>
    <name>ElementDataJson</name>
    <message>
        <source>&quot;%1&quot; must be a non-negative number, a &quot;0x...&quot; string or a list of event names</source>
        <translation>«%1» должно быть неотрицательным числом, строкой «0x...» или списком имён событий</translation>
    </message>
    <message>
        <source>&quot;%1&quot; names no audit event: %2 (events: %3)</source>
        <translation>«%1» называет неизвестное событие аудита: %2 (события: %3)</translation>
    </message>
    <message>
        <source>&quot;valid&quot; must be true or false</source>
        <translation>&quot;valid&quot; должно быть true или false</translation>
    </message>
</context>
<context>
    <name>FileAudit</name>
    <message>
        <source>Open</source>
        <translation>Открытие</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Создание</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Чтение</translation>
    </message>
    <message>
        <source>Write</source>
        <translation>Запись</translation>
    </message>
    <message>
        <source>Execute</source>
        <translation>Выполнение</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удаление</translation>
    </message>
    <message>
        <source>Change mode</source>
        <translation>Смена прав доступа</translation>
    </message>
    <message>
        <source>Change owner</source>
        <translation>Смена владельца</translation>
    </message>
    <message>
        <source>Mount</source>
        <translation>Монтирование</translation>
    </message>
    <message>
        <source>Unmount</source>
        <translation>Размонтирование</translation>
    </message>
</context>
<context>
    <name>LocalAuditDefaultElementWidget</name>
    <message>
        <source>Default</source>
        <translation>По умолчанию</translation>
    </message>
    <message>
        <source>Audit settings</source>
        <translation>Настройки аудита</translation>
    </message>
</context>
<context>
    <name>LocalAuditGroupElement</name>
    <message>
        <source>Group with personal audit: %1</source>
        <translation>Группа с личными настройками аудита: %1</translation>
    </message>
</context>
<context>
    <name>LocalAuditGroupsElement</name>
    <message>
        <source>Groups with personal audit settings</source>
        <translation>Группы с личными настройками аудита</translation>
    </message>
</context>
<context>
    <name>LocalAuditModule</name>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Audit on success</source>
        <translation>Аудит успешных операций</translation>
    </message>
    <message>
        <source>Audit on failure</source>
        <translation>Аудит неудачных операций</translation>
    </message>
    <message>
        <source>Support user and group audit settings</source>
        <translation>Поддержка настроек аудита пользователей и групп</translation>
    </message>
    <message>
        <source>Users</source>
        <translation>Пользователи</translation>
    </message>
    <message>
        <source>Groups</source>
        <translation>Группы</translation>
    </message>
</context>
<context>
    <name>LocalAuditPlugin</name>
    <message>
        <source>LocalAuditPlugin</source>
        <translation>Локальный модуль аудита</translation>
    </message>
    <message>
        <source>Support user and group audit settings</source>
        <translation>Поддержка настроек аудита пользователей и групп</translation>
    </message>
</context>
<context>
    <name>LocalAuditUserElement</name>
    <message>
        <source>User with personal audit: %1</source>
        <translation>Пользователь с личными настройками аудита: %1</translation>
    </message>
</context>
<context>
    <name>LocalAuditUsersElement</name>
    <message>
        <source>Users with personal audit settings</source>
        <translation>Пользователи с личными настройками аудита</translation>
    </message>
</context>
<context>
    <name>LocalDefaultAuditElement</name>
    <message>
        <source>Default audit settings</source>
        <translation>Настройки аудита по умолчанию</translation>
    </message>
</context>
<context>
    <name>LocalGroupAuditElement</name>
    <message>
        <source>Audit</source>
        <translation>Аудит</translation>
    </message>
    <message>
        <source>Group audit settings: %1</source>
        <translation>Настройки аудита группы: %1</translation>
    </message>
</context>
<context>
    <name>LocalGroupAuditModule</name>
    <message>
        <source>Support group audit settings</source>
        <translation>Поддержка настроек аудита групп</translation>
    </message>
</context>
<context>
    <name>LocalUserAuditElement</name>
    <message>
        <source>Audit</source>
        <translation>Аудит</translation>
    </message>
    <message>
        <source>User audit settings: %1</source>
        <translation>Настройки аудита пользователя: %1</translation>
    </message>
</context>
<context>
    <name>LocalUserAuditModule</name>
    <message>
        <source>Support user audit settings</source>
        <translation>Поддержка настроек аудита пользователей</translation>
    </message>
</context>
<context>
    <name>ObjectAuditElementWidget</name>
    <message>
        <source>The audit daemon manages these settings: they can only be viewed here.</source>
        <translation>Этими настройками управляет служба аудита: здесь их можно только просматривать.</translation>
    </message>
    <message>
        <source>Personal settings</source>
        <translation>Личные настройки</translation>
    </message>
    <message>
        <source>Audit on success</source>
        <translation>Аудит успешных операций</translation>
    </message>
    <message>
        <source>Audit on failure</source>
        <translation>Аудит неудачных операций</translation>
    </message>
    <message>
        <source>Audit</source>
        <translation>Аудит</translation>
    </message>
    <message>
        <source>Personal audit settings</source>
        <translation>Личные настройки аудита</translation>
    </message>
    <message>
        <source>Audit settings</source>
        <translation>Настройки аудита</translation>
    </message>
    <message>
        <source>The page takes AuditElementData, not %1.</source>
        <translation>Страница принимает AuditElementData, а не %1.</translation>
    </message>
    <message>
        <source>The data names &quot;%1&quot;, but the page shows the settings of &quot;%2&quot;.</source>
        <translation>Данные относятся к &quot;%1&quot;, а страница показывает настройки &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>The default settings cannot be dropped.</source>
        <translation>Настройки по умолчанию нельзя удалить.</translation>
    </message>
    <message>
        <source>The mask bits %1 name no audit event.</source>
        <translation>Биты маски %1 не соответствуют ни одному событию аудита.</translation>
    </message>
    <message>
        <source>no events</source>
        <translation>нет событий</translation>
    </message>
    <message>
        <source>Default settings: not read yet</source>
        <translation>Настройки по умолчанию: ещё не прочитаны</translation>
    </message>
    <message>
        <source>Default settings (they apply without personal settings):
on success: %1
on failure: %2</source>
        <translation>Настройки по умолчанию (действуют без личных настроек):
успешные операции: %1
неудачные операции: %2</translation>
    </message>
    <message>
        <source>Read only: the system&apos;s audit daemon manages these settings.</source>
        <translation>Только для чтения: этими настройками управляет служба аудита системы.</translation>
    </message>
</context>
<context>
    <name>ProcessAudit</name>
    <message>
        <source>Files</source>
        <translation>Файлы</translation>
    </message>
    <message>
        <source>Open a file</source>
        <translation>Открытие файла</translation>
    </message>
    <message>
        <source>Create a file or directory</source>
        <translation>Создание файла или каталога</translation>
    </message>
    <message>
        <source>Delete a file or directory</source>
        <translation>Удаление файла или каталога</translation>
    </message>
    <message>
        <source>Rename or move a file</source>
        <translation>Переименование или перемещение файла</translation>
    </message>
    <message>
        <source>Change access rights</source>
        <translation>Изменение прав доступа</translation>
    </message>
    <message>
        <source>Change the owner</source>
        <translation>Смена владельца</translation>
    </message>
    <message>
        <source>Create a link</source>
        <translation>Создание ссылки</translation>
    </message>
    <message>
        <source>Change extended attributes</source>
        <translation>Изменение расширенных атрибутов</translation>
    </message>
    <message>
        <source>Processes</source>
        <translation>Процессы</translation>
    </message>
    <message>
        <source>Run a program</source>
        <translation>Запуск программы</translation>
    </message>
    <message>
        <source>Start a process</source>
        <translation>Порождение процесса</translation>
    </message>
    <message>
        <source>End a process</source>
        <translation>Завершение процесса</translation>
    </message>
    <message>
        <source>Send a signal</source>
        <translation>Отправка сигнала</translation>
    </message>
    <message>
        <source>Change the user or group identity</source>
        <translation>Смена идентификатора пользователя или группы</translation>
    </message>
    <message>
        <source>Trace another process</source>
        <translation>Трассировка другого процесса</translation>
    </message>
    <message>
        <source>Privileges</source>
        <translation>Использование привилегий</translation>
    </message>
    <message>
        <source>Use a privilege</source>
        <translation>Использование привилегии</translation>
    </message>
    <message>
        <source>Change a mandatory access label</source>
        <translation>Изменение мандатной метки</translation>
    </message>
    <message>
        <source>Change an access control list</source>
        <translation>Изменение списка управления доступом</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Сеть</translation>
    </message>
    <message>
        <source>Create a socket</source>
        <translation>Создание сокета</translation>
    </message>
    <message>
        <source>Bind a socket to an address</source>
        <translation>Привязка сокета к адресу</translation>
    </message>
    <message>
        <source>Open a connection</source>
        <translation>Установка соединения</translation>
    </message>
    <message>
        <source>Accept a connection</source>
        <translation>Приём соединения</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Система</translation>
    </message>
    <message>
        <source>Mount or unmount a file system</source>
        <translation>Монтирование или размонтирование файловой системы</translation>
    </message>
    <message>
        <source>Load or unload a kernel module</source>
        <translation>Загрузка или выгрузка модуля ядра</translation>
    </message>
    <message>
        <source>Change the system time</source>
        <translation>Изменение системного времени</translation>
    </message>
    <message>
        <source>Reboot or halt the system</source>
        <translation>Перезагрузка или остановка системы</translation>
    </message>
    <message>
        <source>Use shared memory, semaphores or message queues</source>
        <translation>Использование разделяемой памяти, семафоров или очередей сообщений</translation>
    </message>
    <message>
        <source>Process audit events</source>
        <translation>События аудита процессов</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Cannot read &quot;%1&quot;: %2</source>
        <translation>Не удалось прочитать «%1»: %2</translation>
    </message>
    <message>
        <source>The user &quot;%1&quot; does not exist</source>
        <translation>Пользователь &quot;%1&quot; не существует</translation>
    </message>
    <message>
        <source>The group &quot;%1&quot; does not exist</source>
        <translation>Группа &quot;%1&quot; не существует</translation>
    </message>
    <message>
        <source>undefined target</source>
        <translation>не определён объект</translation>
    </message>
    <message>
        <source>openauddb_r() == 0
%1</source>
        <translation>openauddb_r() == 0
%1</translation>
    </message>
    <message>
        <source>setaudent_r() &lt; 0
%1</source>
        <translation>setaudent_r() &lt; 0
%1</translation>
    </message>
    <message>
        <source>putaudent_r() != 0
%1</source>
        <translation>putaudent_r() != 0
%1</translation>
    </message>
    <message>
        <source>rmaudtype_r() != 0
%1</source>
        <translation>rmaudtype_r() != 0
%1</translation>
    </message>
    <message>
        <source>Remove user audit settings</source>
        <translation>Удаление настроек аудита пользователя</translation>
    </message>
    <message>
        <source>Remove group audit settings</source>
        <translation>Удаление настроек аудита группы</translation>
    </message>
    <message>
        <source>Read default audit settings</source>
        <translation>Чтение настроек аудита по умолчанию</translation>
    </message>
    <message>
        <source>Read user audit settings</source>
        <translation>Чтение настроек аудита пользователя</translation>
    </message>
    <message>
        <source>Read group audit settings</source>
        <translation>Чтение настроек аудита группы</translation>
    </message>
    <message>
        <source>Read user list with personal audit settings</source>
        <translation>Чтение списка пользователей с личными настройками аудита</translation>
    </message>
    <message>
        <source>Read group list with personal audit settings</source>
        <translation>Чтение списка групп с личными настройками аудита</translation>
    </message>
    <message>
        <source>Update default audit settings</source>
        <translation>Изменение настроек аудита по умолчанию</translation>
    </message>
    <message>
        <source>Update user audit settings</source>
        <translation>Изменение настроек аудита пользователя</translation>
    </message>
    <message>
        <source>Update group audit settings</source>
        <translation>Изменение настроек аудита группы</translation>
    </message>
    <message>
        <source>Process: &quot;%1 %2&quot;. Error: %3.
&quot;Not started&quot;</source>
        <translation>Процесс: &quot;%1 %2&quot;. Ошибка: %3.
&quot;Не запущен&quot;</translation>
    </message>
    <message>
        <source>Process: &quot;%1 %2&quot;. Error: %3.
&quot;Not finished&quot;</source>
        <translation>Процесс: &quot;%1 %2&quot;. Ошибка: %3.
&quot;Не завершён&quot;</translation>
    </message>
    <message>
        <source>Process: &quot;%1 %2&quot;. Exit code: %3.
&quot;%4&quot;</source>
        <translation>Процесс: &quot;%1 %2&quot;. Код завершения: %3.
&quot;%4&quot;</translation>
    </message>
    <message>
        <source>Internal error: %1</source>
        <translation>Внутренняя ошибка: %1</translation>
    </message>
    <message>
        <source>Internal errror: %1</source>
        <translation>Внутренняя ошибка: %1</translation>
    </message>
    <message>
        <source>Failed to add audit record</source>
        <translation>Не удалось добавить запись аудита</translation>
    </message>
    <message>
        <source>flock( &quot;%1&quot; ) != 0
%2</source>
        <translation>flock( &quot;%1&quot; ) != 0
%2</translation>
    </message>
    <message>
        <source>(only the first %1 KiB of the output are shown)</source>
        <translation>(показаны только первые %1 КиБ вывода)</translation>
    </message>
    <message>
        <source>The system&apos;s audit daemon manages the audit settings: those of &quot;%1&quot; are left as they are.</source>
        <translation>Настройками аудита управляет служба аудита системы: настройки «%1» оставлены без изменений.</translation>
    </message>
</context>
</TS>
