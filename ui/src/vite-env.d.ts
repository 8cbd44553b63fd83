/// <reference types="vite/client" />
declare const __VARLO_VERSION__: string;
