// The balance on a rounded square.
export function Logo({ size, tone = "#1f6f5c", title }: { size: number; tone?: string; title?: string }) {
  return (
    <svg className="logo" width={size} height={size} viewBox="0 0 200 200" aria-hidden={title ? undefined : "true"} role={title ? "img" : undefined}>
      {title ? <title>{title}</title> : null}
      <rect width="200" height="200" rx="40" fill={tone} />
      <g fill="none" stroke="#fff" strokeWidth="9" strokeLinecap="round" strokeLinejoin="round">
        <path d="M100 50v100M62 152h76M48 66h104" />
        <path d="M56 66 36 112M56 66l20 46M144 66l-20 46M144 66l20 46" strokeWidth="5" />
        <path d="M32 112a24 14 0 0 0 48 0zM120 112a24 14 0 0 0 48 0z" fill="#fff" />
      </g>
      <circle cx="100" cy="42" r="10" fill="#fff" />
    </svg>
  );
}
